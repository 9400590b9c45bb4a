#pragma once

#include <QList>
#include <QWidget>

// A form pushed as a full page on the phone layout: a title bar with a back arrow and the title,
// the form, and the form's bottom actions under it.
class PhoneFormPage : public QWidget
{
    Q_OBJECT
public:
    PhoneFormPage(QWidget *form, const QString &title, const QList<QWidget *> &bottomActions,
                  QWidget *parent = nullptr);

    QWidget *form() const { return m_form; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_form;
};
