/*
 * dtlTypeNames.h: short type names for tables of cases written the way
 * the type tables are read ("INTEGER", "LONGVARCHAR", "IYM" ...).
 */
#ifndef _DTL_TYPE_NAMES_H_
#define _DTL_TYPE_NAMES_H_ 1

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <dtl.h>

namespace dtltest
{

// Parses case tables written as text into dtlDataType values and a two-dimensional result table.
// TypeTable cuts each row into groups and passes their name lists to TypeList, which looks up each
// word through TypeOf in the map held here. That map is built on the first call and then shared
// read-only. Names must match exactly, case included, and NONE gives DTL_TYPE_MAX, the value that
// also fills the unwritten pairs.
inline const std::map<std::string, dtlDataType> & TypeNames()
{
    static const std::map<std::string, dtlDataType> sNames =
    {
        { "BOOLEAN", DTL_TYPE_BOOLEAN }, { "SMALLINT", DTL_TYPE_NATIVE_SMALLINT },
        { "INTEGER", DTL_TYPE_NATIVE_INTEGER }, { "BIGINT", DTL_TYPE_NATIVE_BIGINT },
        { "REAL", DTL_TYPE_NATIVE_REAL }, { "DOUBLE", DTL_TYPE_NATIVE_DOUBLE }, { "FLOAT", DTL_TYPE_FLOAT },
        { "NUMBER", DTL_TYPE_NUMBER }, { "DECIMAL", DTL_TYPE_DECIMAL }, { "CHAR", DTL_TYPE_CHAR },
        { "VARCHAR", DTL_TYPE_VARCHAR }, { "LONGVARCHAR", DTL_TYPE_LONGVARCHAR }, { "CLOB", DTL_TYPE_CLOB },
        { "BINARY", DTL_TYPE_BINARY }, { "VARBINARY", DTL_TYPE_VARBINARY },
        { "LONGVARBINARY", DTL_TYPE_LONGVARBINARY }, { "BLOB", DTL_TYPE_BLOB }, { "DATE", DTL_TYPE_DATE },
        { "TIME", DTL_TYPE_TIME }, { "TIMESTAMP", DTL_TYPE_TIMESTAMP }, { "TIMETZ", DTL_TYPE_TIME_WITH_TIME_ZONE },
        { "TIMESTAMPTZ", DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE }, { "IYM", DTL_TYPE_INTERVAL_YEAR_TO_MONTH },
        { "IDS", DTL_TYPE_INTERVAL_DAY_TO_SECOND }, { "ROWID", DTL_TYPE_ROWID }, { "NONE", DTL_TYPE_MAX }
    };
    return sNames;
}

// An unknown name records a test failure but does not stop the test: at() is called only once
// count() has found the name, so nothing is thrown and the caller gets DTL_TYPE_MAX.
inline dtlDataType TypeOf( const std::string & aName )
{
    EXPECT_EQ( 1u, TypeNames().count( aName ) ) << aName;
    return TypeNames().count( aName ) ? TypeNames().at( aName ) : DTL_TYPE_MAX;
}

/* The types of a blank-separated list, in order. */
inline std::vector<dtlDataType> TypeList( const std::string & aList )
{
    std::istringstream       sStream( aList );
    std::string              sWord;
    std::vector<dtlDataType> sTypes;

    // Extraction skips runs of blanks, so an empty or blank text gives an empty list.
    while( sStream >> sWord )
    {
        sTypes.push_back( TypeOf( sWord ) );
    }
    return sTypes;
}

/*
 * A 25 x 25 table written as rows "FIRSTS: RESULT = SECONDS; RESULT =
 * SECONDS": every pair not written is 25.
 */
inline std::vector<std::vector<dtlDataType>> TypeTable( const std::vector<std::string> & aRows )
{
    std::vector<std::vector<dtlDataType>> sTable( DTL_TYPE_MAX, std::vector<dtlDataType>( DTL_TYPE_MAX, DTL_TYPE_MAX ) );

    for( const std::string & sRow : aRows )
    {
        size_t      sColon = sRow.find( ':' );
        std::string sRest = sRow.substr( sColon + 1 );
        auto        sFirsts = TypeList( sRow.substr( 0, sColon ) );
        size_t      sStart = 0;

        while( sStart < sRest.size() )
        {
            size_t      sEnd = sRest.find( ';', sStart );
            std::string sGroup = sRest.substr( sStart, ( sEnd == std::string::npos ) ? std::string::npos : sEnd - sStart );
            size_t      sEqual = sGroup.find( '=' );
            // With "DATE: = TIME" nothing but a blank stands before the '=', so this list is empty
            // and the pair DATE, TIME takes TIME.
            auto        sResult = TypeList( sGroup.substr( 0, sEqual ) );
            auto        sSeconds = TypeList( sGroup.substr( sEqual + 1 ) );

            // Pairs are ordered and not mirrored: "DATE: CHAR = TIME" sets [DATE][TIME] but leaves
            // [TIME][DATE] alone. A later group overwrites an earlier one for the same pair.
            for( dtlDataType sFirst : sFirsts )
            {
                for( dtlDataType sSecond : sSeconds )
                {
                    /* "SAME" written as the result stands for the second type itself */
                    sTable[sFirst][sSecond] = sResult.empty() ? sSecond : sResult[0];
                }
            }
            // The last group has no ';', so the end is set by hand; npos + 1 would wrap to 0 and
            // parse the row again forever.
            sStart = ( sEnd == std::string::npos ) ? sRest.size() : sEnd + 1;
        }
    }
    return sTable;
}

} // namespace dtltest

#endif /* _DTL_TYPE_NAMES_H_ */
