/*
 * Slots of the multipart parser tests; each _data slot feeds its namesake.
 */
#pragma once

#include <QObject>

class MultipartParserTest : public QObject
{
    Q_OBJECT

private slots:
    void boundary_data();
    void boundary();
    void parts_data();
    void parts();
    void malformed_data();
    void malformed();
};
