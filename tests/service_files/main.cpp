#include "file_refusal_test.h"
#include "file_store_test.h"
#include "multipart_parser_test.h"
#include "test_program.h"

#include <QCoreApplication>
#include <QTest>

// The document store's tests; each class is one group of cases.
CORVANA_TEST_PROGRAM(test_service_files)(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    MultipartParserTest parser;
    FileStoreTest store;
    FileRefusalTest refusals;
    int failed = 0;
    for (QObject *test : std::initializer_list<QObject *>{&parser, &store, &refusals})
        failed += QTest::qExec(test, argc, argv);
    return failed == 0 ? 0 : 1;
}
