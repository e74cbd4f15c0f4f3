#pragma once

#include "store_value.h"

#include <any>
#include <map>
#include <typeindex>
#include <utility>
#include <vector>

namespace pdv::storage {

// The fields of one record: the index of each field and its typed value. Written in
// ascending index order; read into a map in which a later index replaces an earlier one.
using RecordFields = std::vector<std::pair<quint8, StoreValue>>;
using RecordFieldMap = std::map<quint8, StoreValue>;

// Turns the model records of one record type into fields and back. The store frames the
// fields (count, then index and value per field) around what an adapter gives it.
class RecordAdapter
{
public:
    explicit RecordAdapter(int typeId)
        : m_typeId(typeId)
    {}
    virtual ~RecordAdapter() = default;

    int typeId() const { return m_typeId; }

    virtual std::type_index recordType() const = 0;
    virtual RecordFields write(const std::any &record) const = 0;
    // Throws StoreError when a field holds a value of a kind it cannot take. Whether it throws
    // may hang on the kinds of the fields only (and, for a list, on whether it is empty and
    // whether it holds only maps with text keys), never on what a text or a number says: the
    // store checks a list of records by those kinds when it opens and reads it later.
    virtual std::any read(const RecordFieldMap &fields) const = 0;

private:
    int m_typeId;
};

template <class Record> class TypedRecordAdapter : public RecordAdapter
{
public:
    using RecordAdapter::RecordAdapter;

    std::type_index recordType() const final { return typeid(Record); }
    RecordFields write(const std::any &record) const final
    {
        return writeRecord(std::any_cast<const Record &>(record));
    }
    std::any read(const RecordFieldMap &fields) const final { return readRecord(fields); }

protected:
    virtual RecordFields writeRecord(const Record &record) const = 0;
    virtual Record readRecord(const RecordFieldMap &fields) const = 0;
};

} // namespace pdv::storage
