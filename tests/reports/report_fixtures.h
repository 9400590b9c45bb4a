#pragma once

#include "reports/pdf_generator.h"

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QStringList>

class TestService;

// Documents and pictures the report tests share.
namespace ReportFixtures {

// A document in the page template: a header, a table of `rows` rows of fixed height ("Satır 1" …),
// and the footer with `company`'s "footerMarkdown". Laid out and written on the calling thread.
QByteArray tableDocument(int rows, const QJsonObject &company = {});
// The same document as the preview runs it: written on a worker thread.
PdfGenerator tableGenerator(int rows);
// A producer that fails with `error`.
PdfGenerator failingGenerator(const QString &error);
// Runs `generator` as the preview does and waits for its outcome; fails the running test when none
// comes in time.
PdfOutcome generated(const PdfGenerator &generator, int timeoutMs = 30000);

// Stores `bytes` as "/reports/<name>" in the service's file store; the file's address.
QString storeFile(TestService &service, const QString &name, const QByteArray &bytes);

QByteArray pngBytes(const QImage &image);
// A small picture of four coloured quarters.
QImage quarters(int size = 64);

// The whole content of a file; empty when it cannot be read.
QByteArray contentOf(const QString &path);

// Runs a command-line tool and gives its standard output; fails the running test when it fails.
QString runTool(const QString &program, const QStringList &arguments);

} // namespace ReportFixtures
