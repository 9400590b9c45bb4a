/*
 * Covers the small shell controls one test each: avatar initials and photo choice, the expanding
 * search bar, the circle painter's ring figures, the ripple's delayed start, context and sort
 * menus, texts that follow the language setting, the spinner overlay and ink layer, record row
 * keys, and remembered text measures. Tests that change the shared language setting set it back
 * before they end. Widgets that must live in a window are parented to m_host. Timed or animated
 * behaviour is checked with QTRY waits, while fixed waits only space updates or prove that
 * something did not happen.
 */
#include "test_shell_controls.h"

#include "shell/controls/avatar_painter.h"
#include "shell/controls/circle_painter.h"
#include "shell/controls/context_menu_item.h"
#include "shell/controls/custom_date_time_line.h"
#include "shell/controls/expanded_search_bar.h"
#include "shell/controls/fitted_text.h"
#include "shell/controls/ink_wrapper.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/no_data.h"
#include "shell/controls/profil_avatar_widget.h"
#include "shell/controls/progress_spinner.h"
#include "shell/controls/record_list_view.h"
#include "shell/controls/ripple.h"
#include "shell/controls/sort_menu_button.h"
#include "shell/controls/submiting_form_content.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

// Initials take the first letter of at most the first two words, raised by the language's rules;
// extra spaces count as nothing, and an empty or blank name gives no initials.
void TestShellControls::avatarInitials_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initials");

    QTest::newRow("three words give two letters") << "tr_TR"
                                                  << "ali can demir"
                                                  << "AC";
    // Turkish and Azerbaijani raise i to the dotted İ, other languages to I.
    QTest::newRow("Turkish: dotted capital for i") << "tr_TR"
                                                   << "istanbul"
                                                   << "İ";
    QTest::newRow("Azerbaijani: dotted capital for i") << "az_AZ"
                                                       << "ilqar"
                                                       << "İ";
    QTest::newRow("English: I for i") << "en_US"
                                      << "istanbul"
                                      << "I";
    // Under Turkish the dotless ı raises to plain I, while i raises to İ.
    QTest::newRow("Turkish: ı raises to I") << "tr_TR"
                                            << "ışık"
                                            << "I";
    QTest::newRow("one word between spaces") << "tr_TR"
                                             << "  ahmet  "
                                             << "A";
    QTest::newRow("two words") << "tr_TR"
                               << "şule öz"
                               << "ŞÖ";
    QTest::newRow("double spaces") << "tr_TR"
                                   << "ayşe  nur"
                                   << "AN";
    QTest::newRow("empty") << "tr_TR"
                           << ""
                           << "";
    QTest::newRow("only spaces") << "tr_TR"
                                 << "   "
                                 << "";
}

void TestShellControls::avatarInitials()
{
    QFETCH(QString, language);
    QFETCH(QString, name);
    QFETCH(QString, initials);
    // The language is set back before the comparison, since a failing QCOMPARE returns at once and
    // would leave the setting changed for later tests.
    const QString before = settings().language();
    settings().setLanguage(language);
    const QString shown = ::avatarInitials(name);
    settings().setLanguage(before);
    QCOMPARE(shown, initials);
}

// The initials are drawn in the program's font even when the painter still holds the icon font,
// as it does after a picker row's icon.
void TestShellControls::avatarInitialsIgnoreThePaintersFont()
{
    const AvatarLook look{QStringLiteral("Ayşe Yılmaz"), QString(), 20, 1, QColor(0xF44336)};
    // Paints the avatar on a fresh transparent image, optionally after giving the painter the icon
    // font; equal images prove the font makes no difference.
    const auto painted = [&look](const QFont *font) {
        QImage image(44, 44, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        if (font)
            painter.setFont(*font);
        paintAvatar(painter, QPointF(22, 22), look, QImage());
        return image;
    };
    const QFont icons = MaterialIcons::font(20);
    QCOMPARE(painted(&icons), painted(nullptr));
}

void TestShellControls::avatarWithoutWebPhotoShowsInitials_data()
{
    QTest::addColumn<QString>("imageUrl");
    QTest::addColumn<bool>("wantsPhoto");

    // Only the https row counts as a web photo; file, share, plain path and ftp addresses all fall
    // back to initials.
    QTest::newRow("empty address") << "" << false;
    QTest::newRow("local file") << "file:///tmp/x.png" << false;
    QTest::newRow("network share") << "\\\\host\\share\\x.png" << false;
    QTest::newRow("plain path") << "/home/u/x.png" << false;
    QTest::newRow("ftp") << "ftp://h/x.png" << false;
    QTest::newRow("https") << "https://h.example/x.png" << true;
}

void TestShellControls::avatarWithoutWebPhotoShowsInitials()
{
    QFETCH(QString, imageUrl);
    QFETCH(bool, wantsPhoto);
    const AvatarLook look{QStringLiteral("Ali Can"), imageUrl, 20, 1, QColor(0x2196F3)};
    QCOMPARE(avatarWantsPhoto(look), wantsPhoto);
    ProfilAvatarWidget avatar(look);
    // The widget is 42 by 42 whether or not a photo is wanted.
    QCOMPARE(avatar.size(), QSize(42, 42));
}

void TestShellControls::searchBarTogglesSilently()
{
    QStringList changes;
    QList<bool> toggles;
    // The button below the bar gives focus a place to go when Tab leaves the field.
    auto *layout = new QVBoxLayout(m_host.get());
    // Callbacks are text change, expand toggle and clear; clear is left empty here.
    auto *bar = new ExpandedSearchBar({[&](const QString &text) { changes.append(text); },
                                       [&](bool expanded) { toggles.append(expanded); },
                                       {}},
                                      {}, m_host.get());
    auto *next = new QPushButton(QStringLiteral("next"), m_host.get());
    layout->addWidget(bar);
    layout->addWidget(next);
    // boxWidth is 0 while collapsed and reaches kExpandedWidth only over time, hence the QTRY
    // waits.
    QCOMPARE(bar->boxWidth(), 0);
    QCOMPARE(bar->field()->placeholderText(), QStringLiteral("Ara..."));

    QTest::mouseClick(bar->searchButton(), Qt::LeftButton);
    QCOMPARE(toggles, QList<bool>({true}));
    QTRY_COMPARE(bar->boxWidth(), ExpandedSearchBar::kExpandedWidth);
    QTRY_VERIFY(bar->field()->hasFocus());

    QTest::keyClicks(bar->field(), QStringLiteral("ab"));
    // Each typed letter reports the whole text, "a" then "ab".
    QCOMPARE(changes, QStringList({"a", "ab"}));

    // The clear icon does nothing without `onClear`.
    QTest::mouseClick(bar->clearButton(), Qt::LeftButton);
    QCOMPARE(bar->field()->text(), QStringLiteral("ab"));

    QTest::mouseClick(bar->searchButton(), Qt::LeftButton);
    QCOMPARE(toggles, QList<bool>({true, false}));
    // Collapsing empties the field without reporting a change, so changes still holds only "a" and
    // "ab".
    QVERIFY(bar->field()->text().isEmpty());
    QCOMPARE(changes, QStringList({"a", "ab"}));
    QTRY_COMPARE(bar->boxWidth(), 0);

    // Tabbing out of the empty expanded field closes it.
    QTest::mouseClick(bar->searchButton(), Qt::LeftButton);
    QTRY_VERIFY(bar->field()->hasFocus());
    // Tab out of the empty field collapses the bar, adding one more false to the toggles.
    QTest::keyClick(bar->field(), Qt::Key_Tab);
    QTRY_VERIFY(!bar->isExpanded());
    QCOMPARE(toggles, QList<bool>({true, false, true, false}));
    QTRY_COMPARE(bar->boxWidth(), 0);
    QCOMPARE(changes, QStringList({"a", "ab"}));
}

void TestShellControls::searchBarClearIcon()
{
    QStringList changes;
    int clears = 0;
    auto *bar =
        new ExpandedSearchBar({[&](const QString &text) { changes.append(text); }, {}, [&] { ++clears; }},
                              QStringLiteral("Personel ara"), m_host.get());
    bar->show();
    QCOMPARE(bar->field()->placeholderText(), QStringLiteral("Personel ara"));
    // toggle expands the bar directly, with no click.
    bar->toggle();
    QTest::keyClicks(bar->field(), QStringLiteral("x"));
    QTest::mouseClick(bar->clearButton(), Qt::LeftButton);
    QCOMPARE(clears, 1);
    QVERIFY(bar->field()->text().isEmpty());
    // Clearing calls onClear once and empties the field without a change report, and the bar stays
    // expanded.
    QCOMPARE(changes, QStringList({"x"}));
    QVERIFY(bar->isExpanded());
}

void TestShellControls::circlePainterRings_data()
{
    QTest::addColumn<int>("ring");
    QTest::addColumn<qreal>("t");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<qreal>("radius");

    QTest::newRow("first ring halfway") << 1 << 0.5 << 127 << 262.5;
    QTest::newRow("last ring halfway") << 7 << 0.5 << 0 << 787.5;
    QTest::newRow("first ring at start") << 1 << 0.0 << 255 << 0.0;
    QTest::newRow("first ring at end") << 1 << 1.0 << 0 << 700.0;
}

void TestShellControls::circlePainterRings()
{
    QFETCH(int, ring);
    QFETCH(qreal, t);
    QFETCH(int, alpha);
    QFETCH(qreal, radius);
    // ringAlpha depends on ring and t only; ringRadius also takes 350, so ring 1 at t 1 reaches
    // 700, twice that value.
    QCOMPARE(CirclePainter::ringAlpha(ring, t), alpha);
    QCOMPARE(CirclePainter::ringRadius(ring, t, 350), radius);
}

void TestShellControls::rippleStartsOnceAfterLastUpdate()
{
    Ripple ripple;
    QSignalSpy started(&ripple, &Ripple::started);
    QSignalSpy repaints(&ripple, &Ripple::repaintRow);
    QElapsedTimer clock;
    clock.start();
    // Three updates of one row 100 ms apart; each pushes the start back, so the ripple starts
    // once, at least kDelayMs after the last.
    for (int i = 0; i < 3; ++i) {
        ripple.update(QStringLiteral("employees/1"), true);
        QTest::qWait(100);
    }
    // The last update came just before the final 100 ms wait, so its time is the elapsed time less
    // 100.
    const qint64 lastUpdate = clock.elapsed() - 100;
    QTRY_COMPARE(started.size(), 1);
    QVERIFY(clock.elapsed() - lastUpdate >= Ripple::kDelayMs);
    QCOMPARE(started.first().first().toString(), QStringLiteral("employees/1"));
    // progress has a value while the ripple runs and none once it ends.
    QVERIFY(ripple.progress(QStringLiteral("employees/1")).has_value());
    QTRY_VERIFY(!ripple.progress(QStringLiteral("employees/1")).has_value());
    QCOMPARE(started.size(), 1);
    // Only the changed row asks to be repainted.
    for (const QList<QVariant> &repaint : repaints)
        QCOMPARE(repaint.first().toString(), QStringLiteral("employees/1"));

    // A row without highlight never starts; a forgotten one never does either.
    ripple.update(QStringLiteral("employees/2"), false);
    ripple.update(QStringLiteral("employees/3"), true);
    ripple.forget(QStringLiteral("employees/3"));
    // Waits past the delay with margin, so a start for employees/2 or employees/3 would have
    // shown.
    QTest::qWait(Ripple::kDelayMs + 100);
    QCOMPARE(started.size(), 1);
}

void TestShellControls::menuHidesInvisibleEntry()
{
    int taps = 0;
    QMenu menu;
    // false in the fourth place hides the entry; hidden is added before shown, yet must take no
    // space.
    const ContextMenuItem shown{QStringLiteral("düzenle"), [&] { ++taps; }, 0xE3C9};
    const ContextMenuItem hidden{QStringLiteral("sil"), [&] { ++taps; }, 0xE872, false};
    QAction *first = hidden.item(&menu);
    QAction *second = shown.item(&menu);
    menu.popup(QPoint(100, 100));
    QTRY_VERIFY(menu.isVisible());
    // The label shows with its first letter raised: "düzenle" becomes "Düzenle".
    QCOMPARE(second->text(), QStringLiteral("Düzenle"));
    QVERIFY(menu.actionGeometry(first).isEmpty());
    const QRect entry = menu.actionGeometry(second);
    QCOMPARE(entry.height(), 48);
    // One entry and the menu's frame: no room for the invisible one.
    QVERIFY2(menu.height() - entry.height() <= 16, qPrintable(QString::number(menu.height())));
    // Clicking the one visible entry runs its handler once.
    QTest::mouseClick(&menu, Qt::LeftButton, {}, entry.center());
    QCOMPARE(taps, 1);
}

void TestShellControls::sortMenuChecksCurrentOption()
{
    QList<SortOption> chosen;
    // Starts with dateOldest checked; the callback records each picked option.
    auto *button = new SortMenuButton(
        SortOption::dateOldest, [&](SortOption option) { chosen.append(option); }, m_host.get());
    button->show();
    QCOMPARE(button->toolTip(), QStringLiteral("Sırala"));
    QMenu *menu = button->sortMenu();
    const QList<QAction *> actions = menu->actions();
    // A disabled header, a separator and four options; the check icon sits on the action at
    // int(option) plus 2 and on no other option.
    QCOMPARE(actions.size(), 6);
    QVERIFY(!actions[0]->isEnabled());
    QVERIFY(actions[1]->isSeparator());
    QStringList names;
    for (int i = 2; i < 6; ++i) {
        names.append(actions[i]->text());
        QCOMPARE(!actions[i]->icon().isNull(), i - 2 == int(SortOption::dateOldest));
    }
    QCOMPARE(names, QStringList({"A'dan Z'ye", "Z'den A'ya", "Eskiden Yeniye", "Yeniden Eskiye"}));

    menu->popup(QPoint(100, 100));
    QTRY_VERIFY(menu->isVisible());
    // Header rows are 32 high, option rows 48.
    QCOMPARE(menu->actionGeometry(actions[0]).height(), 32);
    QCOMPARE(menu->actionGeometry(actions[3]).height(), 48);
    // Clicking the last action reports dateNewest and makes it current; the icon then sits on that
    // action and not on the one before it.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(actions[5]).center());
    QCOMPARE(chosen, QList<SortOption>({SortOption::dateNewest}));
    QCOMPARE(button->current(), SortOption::dateNewest);
    QTRY_VERIFY(!menu->isVisible());
    QTRY_VERIFY(!menu->actions()[5]->icon().isNull());
    QVERIFY(menu->actions()[4]->icon().isNull());
}

void TestShellControls::textsFollowLanguage()
{
    // Widgets are made under en_US; replacing the translation table then updates their texts in
    // place.
    settings().setLanguage(QStringLiteral("en_US"));
    NoData noData;
    auto *bar = new ExpandedSearchBar({}, {}, m_host.get());
    auto *line = new CustomDateTimeLine({}, QDateTime(QDate(2025, 3, 1), QTime(0, 0)), m_host.get());
    line->show();
    lang().replaceAll({{"L546", "No data"}, {"L39", "Search..."}});
    QCOMPARE(noData.text(), QStringLiteral("No data"));
    QCOMPARE(bar->field()->placeholderText(), QStringLiteral("Search..."));
    QCOMPARE(line->title(), QStringLiteral("March 2025"));
    settings().setLanguage(QStringLiteral("tr_TR"));
    // With tr_TR and an empty table the Turkish texts come back, and the month title follows the
    // language as well.
    lang().replaceAll({});
    QCOMPARE(noData.text(), QStringLiteral("Veri Yok"));
    QCOMPARE(line->title(), QStringLiteral("Mart 2025"));
}

void TestShellControls::smallViews()
{
    NoData noData;
    QCOMPARE(noData.text(), QStringLiteral("Veri Yok"));

    // The spinner lies over a usable child.
    int presses = 0;
    auto *child = new QPushButton(QStringLiteral("Kaydet"));
    connect(child, &QPushButton::clicked, [&] { ++presses; });
    // true starts the content in the submitting state with its spinner shown.
    auto *content = new SubmitingFormContent(true, child, m_host.get());
    content->resize(200, 100);
    content->show();
    QVERIFY(content->spinner()->isVisible());
    // The click reaches the child under the visible spinner, so the overlay does not block input.
    QTest::mouseClick(child, Qt::LeftButton, {}, child->rect().center());
    QCOMPARE(presses, 1);
    content->setSubmitting(false);
    QVERIFY(!content->spinner()->isVisible());

    int taps = 0;
    // The wrapper lays a layer over the wrapped widget; childAt at the middle must return that
    // layer, not the child, and clicking it taps once.
    auto *wrapper = new InkWrapper(
        new QWidget, [&] { ++taps; }, m_host.get());
    wrapper->resize(100, 40);
    wrapper->show();
    QWidget *layer = wrapper->childAt(50, 20);
    QVERIFY(layer && layer != wrapper->child());
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(50, 20));
    QCOMPARE(taps, 1);
}

void TestShellControls::recordRowKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("withEdit");
    QTest::addColumn<QString>("done");

    // Return, Enter and Space tap the current row; F2 edits only when an edit callback is given;
    // Delete removes; other keys leave the log empty.
    QTest::newRow("return taps") << int(Qt::Key_Return) << true << "tap 1";
    QTest::newRow("enter taps") << int(Qt::Key_Enter) << true << "tap 1";
    QTest::newRow("space taps") << int(Qt::Key_Space) << true << "tap 1";
    QTest::newRow("F2 edits") << int(Qt::Key_F2) << true << "edit 1";
    QTest::newRow("F2 without an edit does nothing") << int(Qt::Key_F2) << false << "";
    QTest::newRow("delete removes") << int(Qt::Key_Delete) << true << "remove 1";
    QTest::newRow("another key does nothing") << int(Qt::Key_A) << true << "";
}

void TestShellControls::recordRowKeys()
{
    QFETCH(int, key);
    QFETCH(bool, withEdit);
    QFETCH(QString, done);

    QListView list(m_host.get());
    QStringListModel rows({"a", "b", "c"});
    list.setModel(&rows);
    QString log;
    // note returns a callback writing "<what> <row>" into the log, so the log names the last
    // action and its row.
    const auto note = [&log](const char *what) {
        return [&log, what](int row) { log = QString("%1 %2").arg(what).arg(row); };
    };
    setUpRecordListView(
        &list, "rows", &list,
        {note("tap"), withEdit ? std::function<void(int)>(note("edit")) : nullptr, note("remove"), {}});
    list.show();

    list.setFocus();
    // Row 1 is current, so a handled key logs row 1.
    list.setCurrentIndex(rows.index(1));
    QTest::keyClick(&list, Qt::Key(key));
    QCOMPARE(log, done);
}

void TestShellControls::fittedTextMeasuresAsTheFont_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::newRow("fits") << "DejaVu Sans Mono"
                          << "1.234,56 ₺" << 200;
    QTest::newRow("elided") << "DejaVu Sans Mono"
                            << "Genel Gelirler Hesabı • İşçilik" << 60;
    QTest::newRow("other family, same text") << "Roboto Condensed"
                                             << "Genel Gelirler Hesabı • İşçilik" << 60;
    QTest::newRow("nothing fits") << "Roboto Condensed"
                                  << "Şantiye" << 0;
    QTest::newRow("empty") << "Roboto Condensed"
                           << "" << 40;
}

// The list rows' remembered measures answer as the font metrics do, the first time and from memory,
// for each font apart (the same text in another font or size is measured again).
void TestShellControls::fittedTextMeasuresAsTheFont()
{
    QFETCH(QString, family);
    QFETCH(QString, text);
    QFETCH(int, width);
    // Size 12 comes back after 16, so a measure kept for one size must not answer for another;
    // each font and weight is measured twice, fresh and then remembered.
    for (const int pixelSize : {12, 16, 12}) {
        for (const QFont::Weight weight : {QFont::Normal, QFont::DemiBold}) {
            QFont font(family);
            font.setPixelSize(pixelSize);
            font.setWeight(weight);
            const QFontMetrics metrics(font);
            for (int pass = 0; pass < 2; ++pass) {
                QCOMPARE(textAdvance(font, text), metrics.horizontalAdvance(text));
                QCOMPARE(elidedText(font, text, width), metrics.elidedText(text, Qt::ElideRight, width));
            }
        }
    }
}
