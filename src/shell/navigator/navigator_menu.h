#pragma once

#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

class ElidedLabel;
class QLabel;

// One tile of a page's side panel: an icon, a label that shrinks and then ends with an ellipsis,
// an optional value over an optional second value, and a bar on the left edge that grows when the
// tile is selected.
class NavigatorMenu : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 48;
    static constexpr int kBarHeight = 20;

    NavigatorMenu(bool selected, const QString &label, const std::optional<QString> &value,
                  const std::optional<QString> &subValue, QWidget *icon, std::function<void()> onTap,
                  QWidget *parent = nullptr);

    // A 20-pixel symbol of the icon font in the theme's primary colour, repainted when the theme
    // changes: the usual icon of a filter tile.
    static QLabel *iconLabel(char32_t glyph);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // Replaces the label in place (a change of language), and the name screen readers announce.
    void setLabel(const QString &label);
    // Replaces the value shown (only on a tile built with one).
    void setValue(const QString &value);
    QString value() const;
    // The bar's height now (it animates towards 20 or 0).
    qreal barHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_selected;
    std::function<void()> m_onTap;
    QVariantAnimation m_bar;
    bool m_pressed = false;
    QLabel *m_value = nullptr;
    ElidedLabel *m_label = nullptr;
};
