#pragma once

#include <QString>

namespace data {

// Column kinds the wrapper reads and writes. Values arrive as QVariant:
// SmallInt/Integer int, BigInt qlonglong, Text/FixedText QString, Date QDate,
// Blob QByteArray, TextBlob QString; SQL NULL is an invalid QVariant.
enum class FieldType {
    Unknown,
    SmallInt,
    Integer,
    BigInt,
    Double,    // FLOAT, DOUBLE PRECISION and scaled NUMERIC/DECIMAL
    Text,      // VARCHAR
    FixedText, // CHAR, blank-padded
    Date,
    Time,
    Timestamp,
    Boolean,
    Blob,     // BLOB SUB_TYPE 0: bytes
    TextBlob, // BLOB SUB_TYPE 1
};

struct FieldInfo {
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;          // characters for text fields, 0 otherwise
    bool required = false; // NOT NULL in the database
    bool calculated = false;
    QString relation; // table the column comes from, if any
    QString origin;   // column name in that table
};

} // namespace data
