#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class FlowLayout;
class QHBoxLayout;
class QLabel;

// One row of a profile panel: an icon, the label, and under it the value (plain text, capitalised,
// "-" when missing) in an optional colour, or a wrapping row of small chips. A row with a tap action
// reacts to a click and, once focused, to Enter and Space.
class ProfileItem : public QWidget
{
    Q_OBJECT
public:
    ProfileItem(char32_t icon, QWidget *parent = nullptr);

    void setIcon(char32_t icon, const QColor &colour = {});
    void setLabel(const QString &label);
    // A missing value shows "-".
    void setValue(const std::optional<QString> &value, const QColor &colour = {});
    // Lines of text under the label, each with an optional trailing mark (the default currency).
    void setLines(const QList<std::pair<QString, bool>> &lines);
    // An identifier, code, e-mail address or file name: shown as stored, never capitalised (the
    // language's case rules would change it); a missing or empty one shows "-".
    void setStoredValue(const std::optional<QString> &value, const QColor &colour = {});
    // The value exactly as given, without capitalising and without the "-".
    void setText(const QString &text, const QColor &colour = {});
    // A missing or empty list shows "-".
    void setChips(const QStringList &texts);
    // Chips that run `onTap` with their text when pressed; an empty list shows no chips and no "-".
    void setActionChips(const QStringList &texts, std::function<void(const QString &text)> onTap);
    // The action of a click on the row; none makes the row inert again.
    void setOnTap(std::function<void()> onTap);
    bool isTappable() const { return bool(m_onTap); }

    // A control at the end of the row (the access row's button).
    void setTrailing(QWidget *widget);

    QString labelText() const;
    QString valueText() const;
    QColor valueColour() const { return m_valueColour; }
    QStringList chipTexts() const;
    // The lines and, for each, whether it carries the mark.
    QList<std::pair<QString, bool>> lines() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void clearBody();
    void clearChips();
    void repaintColours();

    QHBoxLayout *m_row;
    char32_t m_icon;
    QColor m_iconColour;
    QLabel *m_iconLabel;
    QLabel *m_label;
    QLabel *m_value;
    QColor m_valueColour;
    QWidget *m_chips;
    FlowLayout *m_chipFlow;
    QWidget *m_lines;
    QList<std::pair<QString, bool>> m_lineTexts;
    std::function<void()> m_onTap;
};
