#pragma once

#include <QWidget>

class QPainter;
struct ProposalModel;

// One proposal as a row: a PDF symbol, the capitalised name and the document title as stored. The
// list draws its rows with `paint`; the widget shows one row on its own, in the delete confirmation.
class ProposalListItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 64;

    explicit ProposalListItem(const ProposalModel &proposal, QWidget *parent = nullptr);

    static void paint(QPainter &painter, const QRect &rect, const QString &title, const QString &subtitle,
                      bool selected);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QString m_subtitle;
};
