#pragma once

#include <QWidget>

class ProgressSpinner;
class WebPicture;

// The company logo in a white box with rounded corners: the picture of "logoUrl" of `companyData`
// fitted inside, a spinner while it loads, a grey picture glyph when there is none or it failed.
class CompanyLogoBox : public QWidget
{
    Q_OBJECT
public:
    explicit CompanyLogoBox(QWidget *parent = nullptr);

    bool showsPicture() const;
    QString address() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void sync();

    WebPicture *m_picture;
    ProgressSpinner *m_spinner;
};
