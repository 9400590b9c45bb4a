#pragma once

#include <QFrame>

class QLabel;
class QToolButton;

// One attachment of a strip, 120 pixels wide: the file's picture, its name without the extension in
// bold and the whole file name in grey, both decoded from the address; on editable strips a small red
// button at the top right removes it. A click, Return or Space opens it.
class LinkCard : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kWidth = 120;
    static constexpr int kPictureHeight = 80;
    static constexpr int kKindPictureSide = 60;

    LinkCard(const QString &address, bool removable, QWidget *parent = nullptr);

    const QString &address() const { return m_address; }
    QString title() const;
    QString fileName() const;
    QToolButton *removeButton() const { return m_remove; }

    // The file name an address ends in, percent-decoded ("S%C3%B6zle%C5%9Fme.pdf" is "Sözleşme.pdf").
    static QString fileNameOf(const QString &address);

Q_SIGNALS:
    void opened(const QString &address);
    void removed(const QString &address);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyColours();

    QString m_address;
    QLabel *m_title;
    QLabel *m_fileName;
    QToolButton *m_remove = nullptr;
};
