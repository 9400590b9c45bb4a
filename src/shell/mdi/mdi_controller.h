#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class ResizableWindow;

// The optional parts of an inner window: the actions under the form, the smallest size that
// resizing allows, and whether the form holds input the user typed and did not save (the window
// then asks before the user's close drops it).
struct WindowOptions
{
    QList<QWidget *> bottomActions;
    qreal minHeight = 400;
    qreal minWidth = 400;
    std::function<bool()> unsavedInput = {};
};

// The inner windows of the home frame in stacking order (the last on top), and their opening,
// raising, moving and closing. Windows live on the controller's layer; a controller without a
// layer opens none.
class MdiController : public QObject
{
    Q_OBJECT
public:
    // A form that brings its own phone title bar with its own save action sets this property to
    // true; on the phone layout it is then pushed as it is, without the window's title bar and
    // bottom actions.
    static constexpr auto kOwnPhoneTitleBar = "ownPhoneTitleBar";

    explicit MdiController(QObject *parent = nullptr);

    // Where the windows live; set by the layer view.
    void setLayer(QWidget *layer);
    QWidget *layer() const { return m_layer; }
    const QList<ResizableWindow *> &windows() const { return m_windows; }

    // A fresh unique key for a window.
    static QString newKey();
    // The reference key of a form: its type name followed by the edited record's "_id", or, for a
    // new record, by what the form was opened with (`newContext`: the agenda and the slot, the
    // employee, the sides of an entry…). Records are told apart by "_id", never by name; a new-record
    // form asked for again with the same context (a double click, a second press of its button) is
    // raised instead of opened twice.
    static QString refKeyFor(const QString &formType, const QString &recordId,
                             const QString &newContext = {});

    // Opens `page` in a new window, or raises the open window with the same `refKey` (the new
    // page is then dropped). Height before width; the last size of the form's kind replaces them.
    // The whole window, title bar and bottom actions included, opens inside the layer: a size
    // that does not fit shrinks until it does. The controller takes `page` and the actions.
    void addWindow(const QString &key, QWidget *page, const QString &refKey, const QString &subTitle,
                   const QString &title, qreal height, qreal width, const WindowOptions &options = {});
    // Stores the size of the window carrying `key` at once and closes it with its animation;
    // nothing when no window carries the key.
    void closeWindow(const QString &key);

    ResizableWindow *windowWithKey(const QString &key) const;
    ResizableWindow *windowWithRefKey(const QString &refKey) const;

Q_SIGNALS:
    // The stacking order or a position changed.
    void updated();

private:
    void pushPhonePage(const QString &key, QWidget *page, const QString &title, const WindowOptions &options);
    void raise(ResizableWindow *window);
    void remove(ResizableWindow *window);
    // `size` shrunk as far as the card (the size and `extra`) must to fit inside the layer.
    QSizeF fittedSize(const QSizeF &size, const QSizeF &extra) const;
    // Where a card of this whole size opens.
    QPointF openingPosition(const QSizeF &card) const;

    QPointer<QWidget> m_layer;
    QList<ResizableWindow *> m_windows;
    QHash<QString, QPointer<QWidget>> m_phonePages; // pushed forms by window key
};

// The controller of the home frame shown now; one without a layer while there is none.
MdiController &mdiController();
// Makes `controller` the global one for as long as it lives.
void installMdiController(MdiController *controller);
