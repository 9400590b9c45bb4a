/*
 * Parses a multipart/form-data body in one pass over a QByteArrayView. Reader looks for the
 * delimiter CRLF "--" boundary, reads each part's header lines up to the first blank line, and
 * slices the part's bytes up to the next delimiter. parseHeaderValue splits a header into its
 * value and parameters; it serves both Content-Disposition and the request's Content-Type in
 * boundary(). The first failure stops the reading, writes its reason to the caller's error text,
 * and no parts are returned.
 */
#include "protocol/multipart_parser.h"

#include <QStringDecoder>

namespace {

// boundary() refuses a boundary longer than this, so a 71-byte boundary gives nothing.
constexpr qsizetype MaxBoundaryBytes = 70;
constexpr QByteArrayView CrLf("\r\n");

// A header value such as `form-data; name="data[file]"; filename="a.pdf"`: the leading value
// and its parameters, parameter names in lower case.
struct HeaderValue
{
    QByteArray value;
    QList<std::pair<QByteArray, QByteArray>> parameters;

    // Scans in order, so when a parameter appears twice the first one wins.
    std::optional<QByteArray> parameter(QByteArrayView name) const
    {
        for (const auto &[key, value] : parameters) {
            if (key == name)
                return value;
        }
        return std::nullopt;
    }
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Reads a quoted string that starts at text[pos] == '"'; pos ends after the closing quote.
std::optional<QByteArray> quoted(QByteArrayView text, qsizetype &pos)
{
    QByteArray result;
    // A backslash takes the next byte literally: `"a\"b"` gives a"b. A missing closing quote, or a
    // backslash as the last byte, gives nothing.
    for (++pos; pos < text.size(); ++pos) {
        const char c = text.at(pos);
        if (c == '"') {
            ++pos;
            return result;
        }
        if (c == '\\') {
            if (++pos == text.size())
                break;
        }
        result += text.at(pos);
    }
    return std::nullopt;
}

std::optional<HeaderValue> parseHeaderValue(QByteArrayView text)
{
    HeaderValue header;
    qsizetype pos = text.indexOf(';');
    // The leading value is lowercased, so callers compare it against lowercase text. Example:
    // `form-data; name="f"; filename="a.pdf"` gives value form-data with parameters name=f and
    // filename=a.pdf.
    header.value = text.first(pos < 0 ? text.size() : pos).trimmed().toByteArray().toLower();
    while (pos >= 0 && pos < text.size()) {
        ++pos; // past ';'
        const qsizetype equals = text.indexOf('=', pos);
        // A trailing ";" with only blanks after it is accepted; any other text without "=" refuses
        // the whole header.
        if (equals < 0) {
            if (!text.sliced(pos).trimmed().isEmpty())
                return std::nullopt;
            break;
        }
        // The name runs from the ";" to the next "=", so `x; junk; name=v` yields the name "junk;
        // name", which the check below refuses because it contains ";".
        const QByteArray name = text.sliced(pos, equals - pos).trimmed().toByteArray().toLower();
        pos = equals + 1;
        while (pos < text.size() && isBlank(text.at(pos)))
            ++pos;
        QByteArray value;
        if (pos < text.size() && text.at(pos) == '"') {
            const std::optional<QByteArray> string = quoted(text, pos);
            if (!string)
                return std::nullopt;
            value = *string;
        } else {
            // An unquoted value runs up to the next ";" and is trimmed; it keeps its case.
            const qsizetype end = text.indexOf(';', pos);
            value = text.sliced(pos, (end < 0 ? text.size() : end) - pos).trimmed().toByteArray();
            pos = end < 0 ? text.size() : end;
        }
        while (pos < text.size() && isBlank(text.at(pos)))
            ++pos;
        // After a value, only blanks and then ";" or the end may follow, so `name="a" x` is
        // refused.
        if (name.isEmpty() || name.contains(';') || name.contains(' ') ||
            (pos < text.size() && text.at(pos) != ';'))
            return std::nullopt;
        header.parameters.append({name, value});
    }
    return header;
}

std::optional<QString> utf8(QByteArrayView bytes)
{
    // Stateless decoding: any invalid UTF-8 sequence sets the error, and the text is discarded.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// An RFC 5987 value such as UTF-8''%C3%87al%C4%B1%C5%9Fma.pdf; nothing for another charset.
std::optional<QString> extendedValue(const QByteArray &value)
{
    // The charset is the text before the first quote, compared case-insensitively. The language
    // between the two quotes is ignored. Only what follows the second quote is percent-decoded, so
    // `UTF-8''a%20b.pdf` gives "a b.pdf".
    const qsizetype first = value.indexOf('\'');
    const qsizetype second = first < 0 ? -1 : value.indexOf('\'', first + 1);
    if (second < 0 || value.left(first).toLower() != "utf-8")
        return std::nullopt;
    return utf8(QByteArray::fromPercentEncoding(value.mid(second + 1)));
}

class Reader
{
public:
    Reader(QByteArrayView body, QByteArrayView boundary, qsizetype maxParts, QString *error)
        : m_body(body), m_delimiter(QByteArray("\r\n--").append(boundary)), m_maxParts(maxParts),
          m_error(error)
    {}

    bool read(QList<MultipartPart> &parts)
    {
        // The first delimiter stands at the very start, or after a preamble.
        const QByteArrayView first = QByteArrayView(m_delimiter).sliced(CrLf.size());
        // When the body starts with the delimiter minus its leading CRLF, reading begins right
        // after it. Otherwise the text before the first full delimiter is skipped as a preamble.
        qsizetype pos = first.size();
        if (!m_body.startsWith(first)) {
            pos = m_body.indexOf(m_delimiter);
            if (pos < 0)
                return fail(QStringLiteral("no boundary in the body"));
            pos += m_delimiter.size();
        }
        for (;;) {
            // The text right after a delimiter is either "--", which closes the body and leaves
            // any epilogue unread, or optional blanks followed by CRLF.
            if (m_body.sliced(pos).startsWith("--"))
                return true; // the close delimiter; what follows is an epilogue
            // This check comes before each new part is read, so exactly maxParts parts pass and
            // only an extra part fails.
            if (parts.size() == m_maxParts)
                return fail(QStringLiteral("the form has too many parts"));
            while (pos < m_body.size() && isBlank(m_body.at(pos)))
                ++pos;
            if (!m_body.sliced(pos).startsWith(CrLf))
                return fail(QStringLiteral("a boundary line is not ended by CRLF"));
            pos += CrLf.size();

            const qsizetype headersEnd = m_body.indexOf("\r\n\r\n", pos);
            if (headersEnd < 0)
                return fail(QStringLiteral("a part's headers are not ended"));
            MultipartPart part;
            if (!readHeaders(m_body.sliced(pos, headersEnd - pos), part))
                return false;
            const qsizetype contentStart = headersEnd + 4;
            // The CRLF before the next boundary belongs to the delimiter, so the part's bytes end
            // without it.
            const qsizetype next = m_body.indexOf(m_delimiter, contentStart);
            if (next < 0)
                return fail(QStringLiteral("a part is not closed by a boundary"));
            part.body = m_body.sliced(contentStart, next - contentStart).toByteArray();
            parts.append(std::move(part));
            pos = next + m_delimiter.size();
        }
    }

private:
    bool readHeaders(QByteArrayView block, MultipartPart &part)
    {
        bool disposed = false;
        while (!block.isEmpty()) {
            const qsizetype end = block.indexOf(CrLf);
            const QByteArrayView line = end < 0 ? block : block.first(end);
            block = end < 0 ? QByteArrayView() : block.sliced(end + CrLf.size());
            const qsizetype colon = line.indexOf(':');
            // A line with no name before the colon, or one starting with a blank (a folded
            // continuation), is refused.
            if (colon <= 0 || isBlank(line.front()))
                return fail(QStringLiteral("a part header is malformed"));
            // Header names are matched case-insensitively. Headers other than these two are
            // skipped, and for Content-Type the last one wins.
            const QByteArray name = line.first(colon).toByteArray().toLower();
            const QByteArrayView value = line.sliced(colon + 1).trimmed();
            if (name == "content-disposition") {
                if (disposed)
                    return fail(QStringLiteral("a part has two Content-Disposition headers"));
                if (!readDisposition(value, part))
                    return false;
                disposed = true;
            } else if (name == "content-type") {
                part.contentType = value.toByteArray();
            }
        }
        // fail runs only when no Content-Disposition was seen, and it returns false.
        return disposed || fail(QStringLiteral("a part has no Content-Disposition"));
    }

    bool readDisposition(QByteArrayView text, MultipartPart &part)
    {
        const std::optional<HeaderValue> header = parseHeaderValue(text);
        const std::optional<QByteArray> name = header ? header->parameter("name") : std::nullopt;
        if (!header || header->value != "form-data" || !name)
            return fail(QStringLiteral("a part is not form-data with a name"));
        const std::optional<QString> field = utf8(*name);
        if (!field)
            return fail(QStringLiteral("a field name is not UTF-8"));
        part.name = *field;
        // A usable "filename*" takes precedence. One in another charset or with bad UTF-8 leaves
        // fileName empty and falls back to "filename". If that is absent too, the part counts as a
        // plain field.
        if (const std::optional<QByteArray> extended = header->parameter("filename*")) {
            part.fileName = extendedValue(*extended);
            if (part.fileName)
                return true;
        }
        if (const std::optional<QByteArray> plain = header->parameter("filename")) {
            part.fileName = utf8(*plain);
            if (!part.fileName)
                return fail(QStringLiteral("a file name is not UTF-8"));
        }
        return true;
    }

    // Always returns false, so callers can write `return fail(...)`.
    bool fail(const QString &why)
    {
        if (m_error)
            *m_error = why;
        return false;
    }

    QByteArrayView m_body;
    QByteArray m_delimiter; // CRLF "--" boundary
    qsizetype m_maxParts;
    QString *m_error;
};

} // namespace

std::optional<QString> MultipartPart::text() const
{
    return utf8(body);
}

bool MultipartParser::isFormData(QByteArrayView contentType)
{
    const qsizetype semicolon = contentType.indexOf(';');
    // Only the media type before any ";" is compared, ignoring case and parameters.
    const QByteArrayView type = contentType.first(semicolon < 0 ? contentType.size() : semicolon).trimmed();
    return type.compare("multipart/form-data", Qt::CaseInsensitive) == 0;
}

std::optional<QByteArray> MultipartParser::boundary(QByteArrayView contentType)
{
    const std::optional<HeaderValue> header = parseHeaderValue(contentType);
    // parseHeaderValue has lowercased the value, so "Multipart/Form-Data" matches here too. The
    // boundary keeps its case.
    if (!header || header->value != "multipart/form-data")
        return std::nullopt;
    const std::optional<QByteArray> boundary = header->parameter("boundary");
    if (!boundary || boundary->isEmpty() || boundary->size() > MaxBoundaryBytes)
        return std::nullopt;
    return boundary;
}

std::optional<QList<MultipartPart>> MultipartParser::parse(QByteArrayView body, QByteArrayView boundary,
                                                           QString *error, qsizetype maxParts)
{
    QList<MultipartPart> parts;
    if (!Reader(body, boundary, maxParts, error).read(parts))
        return std::nullopt;
    return parts;
}
