#pragma once

#include <QWidget>

class ProgressSpinner;

// A form's content with a busy spinner centred over it while `submitting`; the content stays usable
// underneath.
class SubmitingFormContent : public QWidget
{
    Q_OBJECT
public:
    SubmitingFormContent(bool submitting, QWidget *child, QWidget *parent = nullptr);

    void setSubmitting(bool submitting);
    bool isSubmitting() const { return m_submitting; }
    ProgressSpinner *spinner() const { return m_spinner; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_submitting = false;
    ProgressSpinner *m_spinner;
};
