#pragma once

#include <QString>
#include <QWidget>

class QAbstractButton;
class QLabel;

// The banner that announces a newer version: "Yeni sürüm mevcut!" and "GÜNCELLE", which opens the
// installer's address in the browser when it is an http or https address (else it does nothing).
class UpdateBanner : public QWidget
{
    Q_OBJECT
public:
    explicit UpdateBanner(const QString &installerUrl, QWidget *parent = nullptr);

    QAbstractButton *updateButton() const { return m_button; }
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void retranslate();
    void restyle();

    QString m_installerUrl;
    QLabel *m_icon;
    QLabel *m_text;
    QAbstractButton *m_button;
};

// The banner with the installer address of this build (the CMake setting CORVANA_INSTALLER_URL).
QWidget *buildUpdateBanner(QWidget *parent = nullptr);
