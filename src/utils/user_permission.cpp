/*
 * Answers permission checks against a list of role keys and lists the grantable keys with their
 * labels. Both hasPermission overloads and isPermitted end in the two-argument test; the shorter
 * ones read the roles from userRoles(). roleListNow builds a fresh list on each call, while
 * roleList builds it once and returns that same list afterwards.
 */
#include "user_permission.h"

#include "app_locale.h"
#include "global_state.h"

// An empty role list or the "manager" role passes every key. Otherwise a key passes only if it is
// listed exactly, so the roles {"menu_access_projects"} fail "menu_access_agenda".
bool UserPermission::hasPermission(const QString &key, const QStringList &roles)
{
    return roles.isEmpty() || roles.contains(QStringLiteral("manager")) || roles.contains(key);
}

bool UserPermission::hasPermission(const QString &key)
{
    return hasPermission(key, userRoles());
}

bool UserPermission::isPermitted()
{
    return hasPermission(QStringLiteral("employee_access_write_tallet"));
}

QList<std::pair<QString, QString>> roleListNow()
{
    // One locale object serves every entry. Each entry pairs the Latin-1 key with the text getLang
    // returns for the UTF-8 default label and its label key.
    const AppLocale locale;
    const auto entry = [&locale](const char *key, const char *label, const char *labelKey) {
        return std::pair{QString::fromLatin1(key),
                         locale.getLang(QString::fromUtf8(label), QString::fromLatin1(labelKey))};
    };
    // The order here is the display order callers receive.
    return QList<std::pair<QString, QString>>{
        entry("menu_write_tallet", "Tallet yaz menüsüne erişim", "L424"),
        entry("menu_access_personnel", "Personeller Menüsüne erişim", "L382"),
        entry("menu_access_projects", "Projeler Menüsüne erişim", "L414"),
        entry("menu_access_contractors", "Yükleniciler Menüsüne erişim", "L598"),
        entry("menu_access_agenda", "Ajanda Menüsüne erişim", "L17"),
        entry("menu_access_documents", "Belgelerim Menüsüne erişim", "L66"),
        entry("menu_access_accounting", "Muhasebe Menüsüne erişim", "L323"),
        entry("employee_access_write_tallet", "Personele tallet yazabilir", "L376"),
        entry("can_view_total_amount_in_payroll", "Tallet yazarken personelin toplam tutarını görebilir",
              "L425"),
        entry("menu_access_employee_summary", "Ana sayfada personel özetini görüntüleyebilir", "L31"),
        entry("menu_access_project_summary", "Ana sayfada proje özetini görüntüleyebilir", "L32"),
        entry("menu_access_contractor_summary", "Ana sayfada yüklenici özetini görüntüleyebilir", "L35"),
        entry("menu_access_account_summary", "Ana sayfada muhasebe hesapları özetini görüntüleyebilir",
              "L30"),
        entry("menu_access_recent_tallet", "Ana sayfada son talletlar widget'ını görüntüleyebilir", "L34"),
        entry("menu_access_recent_transactions", "Ana sayfada son işlemler widget'ını görüntüleyebilir",
              "L33"),
        entry("menu_access_work_hours_chart",
              "Ana sayfada yıllık çalışma saatleri grafiğini görüntüleyebilir", "L37"),
        entry("menu_access_income_expense_chart", "Ana sayfada yıllık kasa grafiğini görüntüleyebilir",
              "L36"),
        entry("accounting_edit_records", "Muhasebe kayıtlarını düzenleyebilir", "L"),
        entry("accounting_delete_records", "Muhasebe kayıtlarını silebilir", "L322"),
        entry("self_tallet", "Kendine tallet yazabilir", "L274"),
    };
}

const QList<std::pair<QString, QString>> &roleList()
{
    // The function-local static is built only on the first call, so later language changes never
    // reach it; roleListNow gives the current labels.
    static const QList<std::pair<QString, QString>> list = roleListNow();
    return list;
}
