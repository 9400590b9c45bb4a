#include "condition_test.h"
#include "durability_test.h"
#include "envelope_test.h"
#include "paging_test.h"
#include "push_test.h"
#include "record_test.h"
#include "tls_test.h"

#include <QCoreApplication>
#include <QTest>

// One executable for the service's tests; each class is one group of cases.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    ConditionTest conditions;
    EnvelopeTest envelope;
    RecordTest records;
    PagingTest paging;
    PushTest push;
    DurabilityTest durability;
    TlsTest tls;
    int failed = 0;
    for (QObject *test : std::initializer_list<QObject *>{&conditions, &envelope, &records, &paging, &push,
                                                          &durability, &tls})
        failed += QTest::qExec(test, argc, argv);
    return failed == 0 ? 0 : 1;
}
