#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class AvatarStrip;
class CustomCloseButton;
class CustomSaveButton;
class EmployeeSelectModel;
class EmployeeSelectPopState;
class QLabel;
class QLineEdit;
class QListView;

// The employee picker "Personel Seç": a search field, the active employees with a tick each, the
// strip of the ticked ones, "Kapat" and "Kaydet". It ticks and unticks in the caller's own list at
// once; "Kaydet" hands that list to `onSave` and closes, "Kapat" only closes.
class EmployeeSelectPop : public QDialog
{
    Q_OBJECT
public:
    using OnSave = std::function<void(const QStringList &ids)>;

    // Opens the picker modally over the program window and returns at once. A null list starts an
    // empty selection; without `onSave` saving only closes.
    static EmployeeSelectPop *open(std::shared_ptr<QStringList> selectedIds, OnSave onSave);

    EmployeeSelectPop(std::shared_ptr<QStringList> selectedIds, OnSave onSave, QWidget *parent = nullptr);
    ~EmployeeSelectPop() override;

    QLineEdit *searchField() const { return m_search; }
    QListView *list() const { return m_list; }
    EmployeeSelectModel *model() const { return m_model; }
    AvatarStrip *strip() const { return m_strip; }
    CustomSaveButton *saveButton() const { return m_save; }
    CustomCloseButton *closeButton() const { return m_close; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tap(const QModelIndex &index);
    void showStrip();
    void save();
    void retranslate();

    std::unique_ptr<EmployeeSelectPopState> m_state;
    OnSave m_onSave;
    QLabel *m_title;
    QLineEdit *m_search;
    QListView *m_list;
    EmployeeSelectModel *m_model;
    QWidget *m_stripGap;
    AvatarStrip *m_strip;
    CustomCloseButton *m_close;
    CustomSaveButton *m_save;
};
