#include "condition_test.h"
#include "durability_test.h"
#include "envelope_test.h"
#include "paging_test.h"
#include "postgres_database_test.h"
#include "push_test.h"
#include "record_store_test.h"
#include "record_test.h"
#include "sent_writes_test.h"
#include "store_schema_test.h"
#include "tls_test.h"

#include "test_classes.h"
#include "test_program.h"

#include <QCoreApplication>

// The service's tests; each class is one group of cases. A first argument
// naming a class (e.g. `service_tests test_service PushTest [functions…]`) runs that class alone.
CORVANA_TEST_PROGRAM(test_service)(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ConditionTest conditions;
    EnvelopeTest envelope;
    RecordTest records;
    PagingTest paging;
    PushTest push;
    DurabilityTest durability;
    TlsTest tls;
    StoreSchemaTest storeSchema;
    PostgresDatabaseTest postgres;
    RecordStoreTest recordStore;
    SentWritesTest sentWrites;
    return runTestClasses(argc, argv,
                          {&conditions, &envelope, &records, &paging, &push, &durability, &tls, &storeSchema,
                           &postgres, &recordStore, &sentWrites});
}
