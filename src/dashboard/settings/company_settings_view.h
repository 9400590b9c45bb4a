#pragma once

#include <QWidget>

class CompanyLogoBox;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The company settings: the logo with "Logo Değiştir", the company name, and the header and footer
// texts of the PDF reports. Each change goes into `companyData` at once and is saved 2 seconds after
// the last one (CompanySettings). The fields show `companyData` as it changes, also by another
// manager's push.
class CompanySettingsView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kLogoWidth = 500;
    static constexpr int kLogoHeight = 150;
    static constexpr int kMaxLines = 5;

    explicit CompanySettingsView(QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }
    QPlainTextEdit *headerField() const { return m_header; }
    QPlainTextEdit *footerField() const { return m_footer; }
    QAbstractButton *logoButton() const { return m_logoButton; }
    CompanyLogoBox *logoBox() const { return m_logo; }

    // What "Logo Değiştir" does.
    void changeLogo();

private:
    void retranslate();
    void showStored();
    QPlainTextEdit *markdownField(const QString &key);

    CompanyLogoBox *m_logo;
    QAbstractButton *m_logoButton;
    QLineEdit *m_name;
    QPlainTextEdit *m_header;
    QPlainTextEdit *m_footer;
    QLabel *m_logoTitle;
    QLabel *m_nameTitle;
    QLabel *m_headerTitle;
    QLabel *m_footerTitle;
    QLabel *m_headerHint;
    QLabel *m_footerHint;
};
