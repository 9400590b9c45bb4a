#include "file_refusal_test.h"
#include "file_store_test.h"
#include "multipart_parser_test.h"

#include <QCoreApplication>
#include <QTest>

// One executable for the document store's tests; each class is one group of cases.
int main(int argc, char *argv[])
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
