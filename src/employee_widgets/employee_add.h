#pragma once

#include <QWidget>

#include <memory>

class EmployeeAddState;
class EmployeeFormSection;
class EmployeePhotoSection;
class PhoneFormTitleBar;
class QScrollArea;
class QToolButton;
struct EmployeeModel;

// The employee form: the photo, then the fields, in one scrolling column. It edits a copy of the
// record and sends it whole; the window closes once the service has stored it. On the phone layout
// it brings its own title bar with the save icon.
class EmployeeAdd : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kHeight = 700;
    static constexpr qreal kWidth = 500;

    // Opens the form in an inner window: for a new employee without a record, else for editing
    // that employee (raising its open editor when there is one). Returns at once.
    static void open(std::shared_ptr<const EmployeeModel> employee = {});

    EmployeeAdd(std::shared_ptr<const EmployeeModel> employee, const QString &windowKey,
                QWidget *parent = nullptr);
    ~EmployeeAdd() override;

    // Takes the focus away, checks every field, and sends the record when all pass.
    void save();

    EmployeeAddState &state() const { return *m_state; }
    EmployeePhotoSection *photoSection() const { return m_photo; }
    EmployeeFormSection *form() const { return m_form; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // The phone title bar's save icon; null on the other layouts.
    QToolButton *phoneSaveButton() const;

    // "Yeni Personel" or "Personel Düzenle".
    static QString titleFor(bool isNew);

private:
    void showPhoto();
    void pickPhoto();
    void renewTabOrder();
    void retranslate();

    std::unique_ptr<EmployeeAddState> m_state;
    EmployeePhotoSection *m_photo;
    EmployeeFormSection *m_form;
    QScrollArea *m_scroll;
    PhoneFormTitleBar *m_phoneBar = nullptr;
};
