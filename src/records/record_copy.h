#pragma once

// The deep copy that forms edit: the record written to its JSON form and read back, so the copy
// shares nothing with the shared instance and takes fromJson's defaults for every null member.
template<class Record> Record copyRecord(const Record &record)
{
    return Record::fromJson(record.toJson());
}
