#pragma once

#include <QObject>

#include <concepts>
#include <type_traits>
#include <utility>

// Base of every observable value, list and map: one `changed` signal for every kind of change.
class ObservableBase : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};

// Adds `listen` to an observable whose current content is `value()`.
//
// A listener runs after every change, for as long as `context` lives: pass the screen (or its state
// object) so that the listener ends with it. A listener that takes an argument receives the new value.
template<typename Derived> class ListenableObservable : public ObservableBase
{
public:
    using ObservableBase::ObservableBase;

    template<typename Listener> QMetaObject::Connection listen(const QObject *context, Listener listener)
    {
        const auto *self = static_cast<const Derived *>(this);
        if constexpr (std::is_invocable_v<Listener, decltype(self->value())>) {
            return connect(this, &ObservableBase::changed, context,
                           [self, listener = std::move(listener)]() mutable { listener(self->value()); });
        } else {
            return connect(this, &ObservableBase::changed, context, std::move(listener));
        }
    }
};

// One observable value. Setting a value equal to the held one notifies nobody; records are held as
// `std::shared_ptr`, which compares by identity, so a new record instance always notifies.
template<std::equality_comparable T> class Observable : public ListenableObservable<Observable<T>>
{
public:
    explicit Observable(T initial = T{}, QObject *parent = nullptr)
        : ListenableObservable<Observable<T>>(parent), m_value(std::move(initial))
    {}

    const T &value() const { return m_value; }

    void set(T value)
    {
        if (m_value == value)
            return;
        m_value = std::move(value);
        Q_EMIT this->changed();
    }

    // Sets the value and notifies even when it equals the held one: for news about the held value
    // that the value itself does not show (a record's related record has changed).
    void setAgain(T value)
    {
        m_value = std::move(value);
        Q_EMIT this->changed();
    }

private:
    T m_value;
};
