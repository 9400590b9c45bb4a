#pragma once

#include <QFrame>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;

// The default-currency tile of the forms: the currency's symbol, "Varsayılan Para Birimi" with,
// while enabled, the hint that it cannot be changed later, and a drop-down of the five currencies.
// The tile never changes its own code: a choice is reported, the owner stores it and calls
// `setCurrency`. Only an enabled tile opens its drop-down.
class CurrencySelectorTile : public QFrame
{
    Q_OBJECT
public:
    CurrencySelectorTile(const QString &currency, bool enabled,
                         std::function<void(const std::optional<QString> &code)> onChanged,
                         QWidget *parent = nullptr);

    void setCurrency(const QString &code);
    void setTileEnabled(bool enabled);
    QString currency() const { return m_currency; }

    QLabel *symbolLabel() const { return m_symbol; }
    QLabel *hintLabel() const { return m_hint; }
    QComboBox *dropDown() const { return m_dropDown; }

private:
    void showState();
    void retranslate();

    QString m_currency;
    bool m_enabled;
    std::function<void(const std::optional<QString> &)> m_onChanged;
    QLabel *m_symbol;
    QLabel *m_title;
    QLabel *m_hint;
    QComboBox *m_dropDown;
};
