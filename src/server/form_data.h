#pragma once

#include <QList>
#include <QString>

#include <memory>

class QHttpMultiPart;

// A multipart form as the caller builds it: text fields and files read from local paths. It stays
// readable (fields in order) until it is turned into the body of a request.
class FormData
{
public:
    struct Part
    {
        QString name;
        QString value;    // the text of a text field
        QString filePath; // the local file of a file part; empty for a text field
        QString fileName; // the file name sent with a file part
    };

    void addText(const QString &name, const QString &value);
    void addFile(const QString &name, const QString &filePath, const QString &fileName);

    const QList<Part> &parts() const { return m_parts; }

    // The request body; the files are streamed from disk while it is sent. Gives nothing and sets
    // `error` when a file cannot be opened.
    std::unique_ptr<QHttpMultiPart> toMultiPart(QString *error) const;

private:
    QList<Part> m_parts;
};
