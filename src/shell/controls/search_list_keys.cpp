/*
 * Turns a Down key press in a search field into keyboard focus on the list below it, with the
 * list's first row made current. Every other event reaches the field as usual, and so does Down
 * when the list is gone, has no model or has no rows.
 */
#include "shell/controls/search_list_keys.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

class SearchListKeys : public QObject
{
public:
    // The field is the filter's parent, so the filter is deleted along with the field.
    SearchListKeys(QLineEdit *search, QAbstractItemView *list) : QObject(search), m_list(list) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Down ||
            !m_list || !m_list->model() || m_list->model()->rowCount() == 0)
            return QObject::eventFilter(watched, event);
        m_list->setFocus(Qt::TabFocusReason);
        m_list->setCurrentIndex(m_list->model()->index(0, 0));
        return true;
    }

private:
    // A guarded pointer, so a list destroyed before the field reads as null and Down passes
    // through.
    QPointer<QAbstractItemView> m_list;
};

} // namespace

void leadSearchIntoList(QLineEdit *search, QAbstractItemView *list)
{
    search->installEventFilter(new SearchListKeys(search, list));
}
