#pragma once

#include <algorithm>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <utility>

// What Qt 6's containers and texts take of the heap (glibc's malloc beneath), worked out from
// their sizes and capacities without walking them: what a cache counts against its bound in
// bytes. Each function counts the container's own blocks; what its elements hold on the heap
// (their texts, their containers) is the caller's to add.
class HeapBytes
{
public:
    // A block of malloc: the request and its 8-byte header, in steps of 16, 32 at least.
    static qint64 block(qint64 requested) { return std::max<qint64>(32, (requested + 8 + 15) & ~qint64(15)); }

    // A text's characters and their header (none for a literal, which is not on the heap).
    static qint64 of(const QString &text)
    {
        return text.capacity() > 0 ? block(ArrayHeader + 2 * (text.capacity() + 1)) : 0;
    }

    template<typename T> static qint64 of(const QList<T> &list)
    {
        return list.capacity() > 0 ? block(ArrayHeader + list.capacity() * qint64(sizeof(T))) : 0;
    }

    // A red-black tree: its header and one node per element.
    template<typename K, typename V> static qint64 of(const QMap<K, V> &map)
    {
        if (map.isEmpty())
            return 0;
        return block(MapHeader) + map.size() * block(TreeNode + qint64(sizeof(std::pair<const K, V>)));
    }

    template<typename K, typename V> static qint64 of(const QHash<K, V> &hash)
    {
        return table(hash.capacity(), hash.size(), sizeof(std::pair<K, V>));
    }

    template<typename T> static qint64 of(const QSet<T> &set)
    {
        return table(set.capacity(), set.size(), sizeof(T));
    }

private:
    // QArrayData: its count, flags and capacity.
    static constexpr qint64 ArrayHeader = 16;
    // QMapData: its count and the std::map.
    static constexpr qint64 MapHeader = 56;
    // std::_Rb_tree_node_base: colour and three links.
    static constexpr qint64 TreeNode = 32;
    // QHashPrivate::Data: count, size, buckets, seed and the spans.
    static constexpr qint64 HashHeader = 40;
    // A span of 128 buckets: their offsets, the entries' pointer and two counts.
    static constexpr qint64 SpanBytes = 144;
    static constexpr qint64 SpanBuckets = 128;

    // Buckets in spans of 128; each span's nodes in one array of 48, then 80, then 16 more at a time.
    static qint64 table(qsizetype capacity, qsizetype size, size_t nodeBytes)
    {
        if (capacity == 0)
            return 0;
        const auto node = qint64(nodeBytes);
        const qint64 spans = std::max<qint64>(1, 2 * qint64(capacity) / SpanBuckets);
        const qint64 perSpan = (size + spans - 1) / spans;
        const qint64 allocated = perSpan <= 48   ? 48
                                 : perSpan <= 80 ? 80
                                                 : std::min<qint64>(SpanBuckets, (perSpan + 15) / 16 * 16);
        return block(HashHeader) + block(8 + spans * SpanBytes) + spans * block(allocated * node);
    }
};
