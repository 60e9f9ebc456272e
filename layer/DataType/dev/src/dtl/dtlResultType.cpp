/*
 * dtlResultType.cpp: the common type of two compared operands, of the
 * arguments of a combining function and of the branches of a conditional
 * function, with the attributes that go with it, and the folds over an
 * argument list.
 */
#include "dtlTypeShort.h"

// Stands for an absent precision or scale. dtlCombineNumbers tests a scale against it to recognise
// a floating number, so it must not coincide with a scale a fixed number can have.
#define NA  DTL_NOT_APPLICABLE

namespace
{

// A square matrix of type codes, filled at compile time and read as [first][second]. A cell
// holding DTL_TYPE_MAX means the pair has no entry, which the readers turn into an error or a
// missing type.
struct dtlTypeTable
{
    stlUInt32 mCells[DTL_TYPE_MAX][DTL_TYPE_MAX];

    // Has to run before the rows are added. The tables start value-initialised, and a cell left at
    // 0 would read as type code 0 instead of as a pair without an entry.
    constexpr void Clear()
    {
        // One counter walks the whole square: the quotient is the row and the remainder the
        // column. With 4 types, i = 6 would land on [1][2].
        for( stlInt32 i = 0; i < DTL_TYPE_MAX * DTL_TYPE_MAX; i++ )
        {
            mCells[i / DTL_TYPE_MAX][i % DTL_TYPE_MAX] = DTL_TYPE_MAX;
        }
    }
    /* [aFirst][each of aSeconds] = aResult */
    constexpr void Row( dtlTypes aFirsts, stlUInt32 aResult, dtlTypes aSeconds )
    {
        // Writes one direction only. [T_DATE][T_TS] says nothing about [T_TS][T_DATE], so a pair
        // that may come in either order needs two entries. A later call overwrites a cell that an
        // earlier one filled.
        for( stlUInt32 sFirst : aFirsts )
        {
            for( stlUInt32 sSecond : aSeconds )
            {
                mCells[sFirst][sSecond] = aResult;
            }
        }
    }
    /* the first type with itself and with each of aSeconds */
    constexpr void Each( stlUInt32 aFirst, dtlTypes aSeconds )
    {
        // Here the result is the second type, not one fixed type for the row: T_CHAR with T_DATE
        // gives T_DATE, and T_CHAR with T_TIME gives T_TIME. Only the listed seconds are written,
        // so [aFirst][aFirst] is filled only when aFirst is in the list or has a Row of its own.
        for( stlUInt32 sSecond : aSeconds )
        {
            mCells[aFirst][sSecond] = sSecond;
        }
    }
};

/* The numeric rows both the comparison and the combining tables share. */
constexpr void dtlNumericRows( dtlTypeTable & aTable )
{
    // Among the integers the wider type wins, whichever side it is on: T_SINT with T_INT gives
    // T_INT, and either of them with T_BINT gives T_BINT.
    aTable.Row( { T_SINT }, T_SINT, { T_SINT } );
    aTable.Row( { T_SINT }, T_INT, { T_INT } );
    aTable.Row( { T_INT }, T_INT, { T_SINT, T_INT } );
    aTable.Row( INTS, T_BINT, { T_BINT } );
    aTable.Row( { T_BINT }, T_BINT, { T_SINT, T_INT } );
    // An integer with T_REAL goes to T_DBL and not to T_REAL, and with T_FLOAT it goes to T_NUM
    // and not to T_FLOAT.
    aTable.Row( INTS, T_DBL, { T_REAL, T_DBL } );
    aTable.Row( INTS, T_NUM, { T_FLOAT, T_NUM } );
    // T_REAL survives only against itself. Any other numeric partner moves the pair to T_DBL,
    // T_FLOAT and T_NUM included.
    aTable.Row( { T_REAL }, T_REAL, { T_REAL } );
    aTable.Row( { T_REAL }, T_DBL, { T_SINT, T_INT, T_BINT, T_DBL, T_FLOAT, T_NUM } );
    aTable.Row( { T_DBL }, T_DBL, { T_SINT, T_INT, T_BINT, T_REAL, T_DBL, T_FLOAT, T_NUM } );
    // T_FLOAT likewise survives only against itself; integers and T_NUM turn it into T_NUM, while
    // T_REAL and T_DBL turn it into T_DBL.
    aTable.Row( { T_FLOAT }, T_NUM, { T_SINT, T_INT, T_BINT, T_NUM } );
    aTable.Row( { T_FLOAT }, T_DBL, { T_REAL, T_DBL } );
    aTable.Row( { T_FLOAT }, T_FLOAT, { T_FLOAT } );
    aTable.Row( { T_NUM }, T_NUM, { T_SINT, T_INT, T_BINT, T_FLOAT, T_NUM } );
    aTable.Row( { T_NUM }, T_DBL, { T_REAL, T_DBL } );
}

constexpr dtlTypeTable dtlMakeComparisonTable()
{
    dtlTypeTable sTable{};

    // Clear comes first because it overwrites every cell; after the rows it would wipe them.
    sTable.Clear();
    sTable.Row( { T_BOOL }, T_BOOL, { T_BOOL, T_CHAR, T_VCHAR, T_LVCHAR } );
    dtlNumericRows( sTable );
    // A number compared with text is compared as a number. Integers go to T_NUM, so text such as
    // '1.5' is not forced into an integer type.
    sTable.Row( INTS, T_NUM, CHARS );
    sTable.Row( INTS, T_IYM, { T_IYM } );
    sTable.Row( INTS, T_IDS, { T_IDS } );
    sTable.Row( { T_REAL, T_DBL }, T_DBL, CHARS );
    sTable.Row( { T_FLOAT, T_NUM }, T_NUM, CHARS );
    sTable.Row( { T_FLOAT, T_NUM }, T_IYM, { T_IYM } );
    sTable.Row( { T_FLOAT, T_NUM }, T_IDS, { T_IDS } );
    // The mirror of the rows above, with the text on the first side, so that a comparison gets the
    // same type whichever operand is written first: [T_INT][T_CHAR] and [T_CHAR][T_INT] are both
    // T_NUM.
    for( stlUInt32 sChar : CHARS )
    {
        sTable.Row( { sChar }, T_BOOL, { T_BOOL } );
        sTable.Row( { sChar }, T_NUM, { T_SINT, T_INT, T_BINT, T_FLOAT, T_NUM } );
        sTable.Row( { sChar }, T_DBL, { T_REAL, T_DBL } );
        // Against a datetime, an interval or a ROWID the text gives way and the comparison is done
        // in the other operand's type.
        sTable.Each( sChar, { T_DATE, T_TIME, T_TS, T_TIMETZ, T_TSTZ, T_IYM, T_IDS, T_ROWID } );
    }
    // Text against text takes the longer-ranging type: T_CHAR stays only with T_CHAR, T_LVCHAR
    // wins over both others. The binary rows below follow the same pattern.
    sTable.Row( { T_CHAR }, T_CHAR, { T_CHAR } );
    sTable.Row( { T_CHAR }, T_VCHAR, { T_VCHAR } );
    sTable.Row( { T_CHAR, T_VCHAR }, T_LVCHAR, { T_LVCHAR } );
    sTable.Row( { T_VCHAR }, T_VCHAR, { T_CHAR, T_VCHAR } );
    sTable.Row( { T_LVCHAR }, T_LVCHAR, CHARS );
    sTable.Row( { T_BIN }, T_BIN, { T_BIN } );
    sTable.Row( { T_BIN }, T_VBIN, { T_VBIN } );
    sTable.Row( { T_BIN, T_VBIN }, T_LVBIN, { T_LVBIN } );
    sTable.Row( { T_VBIN }, T_VBIN, { T_BIN, T_VBIN } );
    sTable.Row( { T_LVBIN }, T_LVBIN, { T_BIN, T_VBIN, T_LVBIN } );
    // Datetimes widen from T_DATE to T_TS to T_TSTZ, and from T_TIME to T_TIMETZ. The two chains
    // never meet: T_DATE with T_TIME keeps DTL_TYPE_MAX and so cannot be compared.
    sTable.Row( { T_DATE }, T_DATE, { T_CHAR, T_VCHAR, T_LVCHAR, T_DATE } );
    sTable.Row( { T_DATE }, T_TS, { T_TS } );
    sTable.Row( { T_DATE, T_TS }, T_TSTZ, { T_TSTZ } );
    sTable.Row( { T_TIME }, T_TIME, { T_CHAR, T_VCHAR, T_LVCHAR, T_TIME } );
    sTable.Row( { T_TIME }, T_TIMETZ, { T_TIMETZ } );
    sTable.Row( { T_TS }, T_TS, { T_CHAR, T_VCHAR, T_LVCHAR, T_DATE, T_TS } );
    sTable.Row( { T_TIMETZ }, T_TIMETZ, { T_CHAR, T_VCHAR, T_LVCHAR, T_TIME, T_TIMETZ } );
    sTable.Row( { T_TSTZ }, T_TSTZ, { T_CHAR, T_VCHAR, T_LVCHAR, T_DATE, T_TS, T_TSTZ } );
    sTable.Row( { T_IYM }, T_IYM, { T_SINT, T_INT, T_BINT, T_FLOAT, T_NUM, T_CHAR, T_VCHAR, T_LVCHAR, T_IYM } );
    sTable.Row( { T_IDS }, T_IDS, { T_SINT, T_INT, T_BINT, T_FLOAT, T_NUM, T_CHAR, T_VCHAR, T_LVCHAR, T_IDS } );
    sTable.Row( { T_ROWID }, T_ROWID, { T_CHAR, T_VCHAR, T_LVCHAR, T_ROWID } );
    return sTable;
}

// Stricter than the comparison table: types combine only within their own family. Text with a
// number or a datetime has no entry here, and neither has an interval with a number.
constexpr dtlTypeTable dtlMakeCombinationTable()
{
    dtlTypeTable sTable{};

    sTable.Clear();
    sTable.Row( { T_BOOL }, T_BOOL, { T_BOOL } );
    dtlNumericRows( sTable );
    sTable.Row( { T_CHAR }, T_CHAR, { T_CHAR } );
    sTable.Row( { T_CHAR, T_VCHAR }, T_VCHAR, { T_VCHAR } );
    sTable.Row( { T_VCHAR }, T_VCHAR, { T_CHAR } );
    // T_LVCHAR combines only with itself, and so does T_LVBIN below; T_CHAR with T_LVCHAR is an
    // unmatched pair here although the comparison table holds it.
    sTable.Row( { T_LVCHAR }, T_LVCHAR, { T_LVCHAR } );
    sTable.Row( { T_BIN }, T_BIN, { T_BIN } );
    sTable.Row( { T_BIN, T_VBIN }, T_VBIN, { T_VBIN } );
    sTable.Row( { T_VBIN }, T_VBIN, { T_BIN } );
    sTable.Row( { T_LVBIN }, T_LVBIN, { T_LVBIN } );
    sTable.Row( { T_DATE }, T_DATE, { T_DATE } );
    sTable.Row( { T_DATE }, T_TS, { T_TS } );
    sTable.Row( { T_DATE, T_TS }, T_TSTZ, { T_TSTZ } );
    sTable.Row( { T_TS }, T_TS, { T_DATE, T_TS } );
    sTable.Row( { T_TIME }, T_TIME, { T_TIME } );
    sTable.Row( { T_TIME, T_TIMETZ }, T_TIMETZ, { T_TIMETZ } );
    sTable.Row( { T_TIMETZ }, T_TIMETZ, { T_TIME } );
    sTable.Row( { T_TSTZ }, T_TSTZ, { T_DATE, T_TS, T_TSTZ } );
    sTable.Row( { T_IYM }, T_IYM, { T_IYM } );
    sTable.Row( { T_IDS }, T_IDS, { T_IDS } );
    sTable.Row( { T_ROWID }, T_ROWID, { T_ROWID } );
    return sTable;
}

// The second types that a text first branch refuses. The loop in dtlMakeConditionalTable leaves
// their cells at DTL_TYPE_MAX.
constexpr dtlTypes NOT_BRANCHES = { DTL_TYPE_DECIMAL, DTL_TYPE_CLOB, T_BIN, T_VBIN, T_LVBIN, DTL_TYPE_BLOB };

// This table depends on the order of the branches, because the first one tends to decide: T_INT
// then T_CHAR gives T_NUM, but T_CHAR then T_INT gives T_VCHAR. Do not make it symmetric, and keep
// dtlMakeConditionalArgTable in step with the results it can yield.
constexpr dtlTypeTable dtlMakeConditionalTable()
{
    dtlTypeTable sTable{};
    stlUInt32    sSecond;

    sTable.Clear();
    sTable.Row( { T_BOOL }, T_BOOL, { T_BOOL, T_CHAR, T_VCHAR, T_LVCHAR } );
    sTable.Row( { T_SINT }, T_SINT, { T_SINT } );
    sTable.Row( { T_SINT }, T_INT, { T_INT } );
    sTable.Row( { T_INT }, T_INT, { T_SINT, T_INT } );
    sTable.Row( INTS, T_BINT, { T_BINT } );
    sTable.Row( { T_BINT }, T_BINT, { T_SINT, T_INT } );
    sTable.Row( INTS, T_DBL, { T_REAL, T_DBL } );
    // An interval after an integer branch is taken as a number, while the interval rows below keep
    // the interval when it comes first.
    sTable.Row( INTS, T_NUM, { T_FLOAT, T_NUM, T_CHAR, T_VCHAR, T_LVCHAR, T_IYM, T_IDS } );
    sTable.Row( { T_REAL }, T_REAL, { T_REAL } );
    sTable.Row( { T_REAL }, T_DBL, { T_SINT, T_INT, T_BINT, T_DBL, T_FLOAT, T_NUM, T_CHAR, T_VCHAR, T_LVCHAR } );
    sTable.Row( { T_DBL }, T_DBL, { T_SINT, T_INT, T_BINT, T_REAL, T_DBL, T_FLOAT, T_NUM, T_CHAR, T_VCHAR, T_LVCHAR } );
    sTable.Row( { T_FLOAT, T_NUM }, T_NUM, { T_SINT, T_INT, T_BINT, T_FLOAT, T_NUM, T_CHAR, T_VCHAR, T_LVCHAR,
                                             T_IYM, T_IDS } );
    sTable.Row( { T_FLOAT, T_NUM }, T_DBL, { T_REAL, T_DBL } );
    // Gives a text first branch an entry for each type outside NOT_BRANCHES. A type code added to
    // the enumeration is therefore accepted after text unless it is also put in that list.
    for( sSecond = 0; sSecond < DTL_TYPE_MAX; sSecond++ )
    {
        stlBool sBranch = STL_TRUE;
        for( stlUInt32 sNot : NOT_BRANCHES )
        {
            sBranch = ( sNot == sSecond ) ? STL_FALSE : sBranch;
        }
        if( sBranch )
        {
            // Even T_CHAR with T_CHAR becomes T_VCHAR, since branches may differ in length; only a
            // T_LVCHAR second raises the result to T_LVCHAR. No cell of this table holds T_CHAR.
            sTable.Row( { T_CHAR, T_VCHAR }, ( sSecond == T_LVCHAR ) ? T_LVCHAR : T_VCHAR, { sSecond } );
            sTable.Row( { T_LVCHAR }, T_LVCHAR, { sSecond } );
        }
    }
    // As with text, T_BIN with T_BIN already gives T_VBIN, so no cell of this table holds T_BIN.
    sTable.Row( { T_BIN, T_VBIN }, T_VBIN, { T_BIN, T_VBIN } );
    sTable.Row( { T_BIN, T_VBIN }, T_LVBIN, { T_LVBIN } );
    sTable.Row( { T_LVBIN }, T_LVBIN, { T_BIN, T_VBIN, T_LVBIN } );
    // A datetime first branch keeps its own type, even a narrower one: T_DATE then T_TS gives
    // T_DATE, where the comparison and combining tables give T_TS.
    sTable.Row( { T_DATE }, T_DATE, { T_CHAR, T_VCHAR, T_LVCHAR, T_DATE, T_TS, T_TSTZ } );
    sTable.Row( { T_TIME }, T_TIME, { T_CHAR, T_VCHAR, T_LVCHAR, T_TIME, T_TIMETZ } );
    sTable.Row( { T_TS }, T_TS, { T_CHAR, T_VCHAR, T_LVCHAR, T_DATE, T_TS, T_TSTZ } );
    sTable.Row( { T_TIMETZ }, T_TIMETZ, { T_CHAR, T_VCHAR, T_LVCHAR, T_TIME, T_TIMETZ } );
    sTable.Row( { T_TSTZ }, T_TSTZ, { T_CHAR, T_VCHAR, T_LVCHAR, T_DATE, T_TS, T_TSTZ } );
    sTable.Row( { T_IYM }, T_IYM, { T_SINT, T_INT, T_BINT, T_FLOAT, T_NUM, T_CHAR, T_VCHAR, T_LVCHAR, T_IYM } );
    sTable.Row( { T_IDS }, T_IDS, { T_SINT, T_INT, T_BINT, T_FLOAT, T_NUM, T_CHAR, T_VCHAR, T_LVCHAR, T_IDS } );
    sTable.Row( { T_ROWID }, T_ROWID, { T_CHAR, T_VCHAR, T_LVCHAR, T_ROWID } );
    return sTable;
}

/* Both argument-type tables share their datetime, interval and ROWID rows. */
constexpr void dtlArgTypeTailRows( dtlTypeTable & aTable )
{
    // For these types the cell is the first type, so text under T_TSTZ turns into T_TSTZ, as does
    // a T_DATE.
    aTable.Row( { T_TIMETZ }, T_TIMETZ, { T_CHAR, T_VCHAR, T_LVCHAR, T_TIME, T_TIMETZ } );
    aTable.Row( { T_TSTZ }, T_TSTZ, { T_CHAR, T_VCHAR, T_LVCHAR, T_DATE, T_TS, T_TSTZ } );
    aTable.Row( { T_IYM }, T_IYM, { T_SINT, T_INT, T_BINT, T_FLOAT, T_NUM, T_CHAR, T_VCHAR, T_LVCHAR, T_IYM } );
    aTable.Row( { T_IDS }, T_IDS, { T_SINT, T_INT, T_BINT, T_FLOAT, T_NUM, T_CHAR, T_VCHAR, T_LVCHAR, T_IDS } );
    aTable.Row( { T_ROWID }, T_ROWID, { T_CHAR, T_VCHAR, T_LVCHAR, T_ROWID } );
    aTable.Row( { T_BOOL }, T_BOOL, { T_BOOL, T_CHAR, T_VCHAR, T_LVCHAR } );
    // For numbers the cell keeps the second type instead: [T_NUM][T_SINT] is T_SINT and
    // [T_DBL][T_INT] is T_INT. A narrower integer under a wider numeric type is left as it is.
    aTable.Row( { T_INT, T_BINT, T_DBL, T_NUM }, T_SINT, { T_SINT } );
    aTable.Row( { T_BINT, T_DBL, T_NUM }, T_INT, { T_INT } );
    aTable.Row( { T_DBL, T_NUM }, T_BINT, { T_BINT } );
    aTable.Row( { T_SINT }, T_SINT, { T_SINT } );
    aTable.Row( { T_INT }, T_INT, { T_INT } );
    aTable.Row( { T_BINT }, T_BINT, { T_BINT } );
    aTable.Row( { T_FLOAT }, T_FLOAT, { T_FLOAT } );
    aTable.Row( { T_DBL }, T_REAL, { T_REAL } );
    aTable.Row( { T_DBL }, T_DBL, { T_DBL } );
}

// Adds the rows on which the comparison differs from the conditional functions. Both builders must
// call Clear before dtlArgTypeTailRows, or the shared rows would be erased.
constexpr dtlTypeTable dtlMakeComparisonArgTable()
{
    dtlTypeTable sTable{};

    sTable.Clear();
    dtlArgTypeTailRows( sTable );
    sTable.Row( { T_REAL }, T_SINT, { T_SINT } );
    sTable.Row( { T_REAL }, T_REAL, { T_REAL } );
    sTable.Row( { T_DBL, T_NUM }, T_FLOAT, { T_FLOAT } );
    // Text under T_DBL becomes T_NUM here, whereas the conditional table below makes it T_DBL.
    sTable.Row( { T_DBL, T_NUM }, T_NUM, { T_NUM, T_CHAR, T_VCHAR, T_LVCHAR } );
    // A text type under an equal or longer-ranging one keeps its own type: [T_LVCHAR][T_CHAR] is
    // T_CHAR. The opposite direction, such as [T_CHAR][T_VCHAR], has no entry. Binary types follow
    // the same rule.
    sTable.Row( { T_CHAR, T_VCHAR, T_LVCHAR }, T_CHAR, { T_CHAR } );
    sTable.Row( { T_VCHAR, T_LVCHAR }, T_VCHAR, { T_VCHAR } );
    sTable.Row( { T_LVCHAR }, T_LVCHAR, { T_LVCHAR } );
    sTable.Row( { T_BIN, T_VBIN, T_LVBIN }, T_BIN, { T_BIN } );
    sTable.Row( { T_VBIN, T_LVBIN }, T_VBIN, { T_VBIN } );
    sTable.Row( { T_LVBIN }, T_LVBIN, { T_LVBIN } );
    sTable.Row( { T_DATE }, T_DATE, { T_CHAR, T_VCHAR, T_LVCHAR, T_DATE } );
    sTable.Row( { T_TIME }, T_TIME, { T_CHAR, T_VCHAR, T_LVCHAR, T_TIME } );
    // A T_DATE under T_TS becomes T_TS for a comparison, but stays T_DATE in the conditional
    // table.
    sTable.Row( { T_TS }, T_TS, { T_CHAR, T_VCHAR, T_LVCHAR, T_DATE, T_TS } );
    return sTable;
}

// Has no rows for T_CHAR or T_BIN as the first type, which fits dtlMakeConditionalTable: none of
// its cells yields either of them.
constexpr dtlTypeTable dtlMakeConditionalArgTable()
{
    dtlTypeTable sTable{};

    sTable.Clear();
    dtlArgTypeTailRows( sTable );
    sTable.Row( { T_REAL }, T_REAL, { T_REAL } );
    sTable.Row( { T_DBL }, T_DBL, { T_CHAR, T_VCHAR, T_LVCHAR } );
    sTable.Row( { T_DBL }, T_NUM, { T_FLOAT, T_NUM } );
    sTable.Row( { T_NUM }, T_NUM, { T_FLOAT, T_NUM, T_CHAR, T_VCHAR, T_LVCHAR, T_IYM, T_IDS } );
    // Non-text values are turned into text under T_VCHAR. T_CHAR is left out of the list because
    // the next row lets it stay T_CHAR.
    sTable.Row( { T_VCHAR }, T_VCHAR, { T_BOOL, T_SINT, T_INT, T_BINT, T_REAL, T_DBL, T_FLOAT, T_NUM, T_VCHAR,
                                        T_DATE, T_TIME, T_TS, T_TIMETZ, T_TSTZ, T_IYM, T_IDS, T_ROWID } );
    sTable.Row( { T_VCHAR, T_LVCHAR }, T_CHAR, { T_CHAR } );
    sTable.Row( { T_LVCHAR }, T_LVCHAR, { T_BOOL, T_SINT, T_INT, T_BINT, T_REAL, T_DBL, T_FLOAT, T_NUM, T_LVCHAR,
                                          T_DATE, T_TIME, T_TS, T_TIMETZ, T_TSTZ, T_IYM, T_IDS, T_ROWID } );
    sTable.Row( { T_LVCHAR }, T_VCHAR, { T_VCHAR } );
    sTable.Row( { T_VBIN, T_LVBIN }, T_BIN, { T_BIN } );
    sTable.Row( { T_VBIN, T_LVBIN }, T_VBIN, { T_VBIN } );
    sTable.Row( { T_LVBIN }, T_LVBIN, { T_LVBIN } );
    // Mirrors the conditional results, where the first datetime wins: a T_TS or T_TSTZ under
    // T_DATE is brought down to T_DATE.
    sTable.Row( { T_DATE }, T_DATE, { T_CHAR, T_VCHAR, T_LVCHAR, T_DATE, T_TS, T_TSTZ } );
    sTable.Row( { T_TIME }, T_TIME, { T_CHAR, T_VCHAR, T_LVCHAR, T_TIME, T_TIMETZ } );
    sTable.Row( { T_TS }, T_TS, { T_CHAR, T_VCHAR, T_LVCHAR, T_TS, T_TSTZ } );
    sTable.Row( { T_TS }, T_DATE, { T_DATE } );
    return sTable;
}

// The tables are constant expressions, so they exist before any code runs and need no
// initialisation order. A type code outside the matrix in one of the rows stops the build instead
// of writing past the array.
constexpr dtlTypeTable gDtlComparisonTable = dtlMakeComparisonTable();
constexpr dtlTypeTable gDtlCombinationTable = dtlMakeCombinationTable();
constexpr dtlTypeTable gDtlConditionalTable = dtlMakeConditionalTable();
constexpr dtlTypeTable gDtlComparisonArgTable = dtlMakeComparisonArgTable();
constexpr dtlTypeTable gDtlConditionalArgTable = dtlMakeConditionalArgTable();

// Error paths come here with types that have just failed a range check, so the name table is
// indexed only after the test; DTL_TYPE_MAX gives "N/A".
const stlChar * dtlNameOf( dtlDataType aType )
{
    return ( aType < DTL_TYPE_MAX ) ? dtlDataTypeName[aType] : "N/A";
}

// Always returns STL_FAILURE, which lets a caller push the error and leave in one return
// statement.
stlStatus dtlPushCannotBeMatched( dtlDataType aFirst, dtlDataType aSecond, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_CANNOT_BE_MATCHED, NULL, aErrorStack,
                  dtlNameOf( aFirst ), dtlNameOf( aSecond ) );
    return STL_FAILURE;
}

// Covers groups 4 and 5, while dtlTextLength treats only group 4 as having a usable precision. The
// type indexes dtlDataTypeGroup unchecked, so it must be below DTL_TYPE_MAX.
stlBool dtlIsCharacterGroup( dtlDataType aType )
{
    return ( ( dtlDataTypeGroup[aType] == 4 ) || ( dtlDataTypeGroup[aType] == 5 ) ) ? STL_TRUE : STL_FALSE;
}

stlBool dtlIsInterval( dtlDataType aType )
{
    return ( ( aType == T_IYM ) || ( aType == T_IDS ) ) ? STL_TRUE : STL_FALSE;
}

// Sets four attributes and leaves the rest of the structure as the caller had it. Code that needs
// every field defined has to assign the whole structure first, as dtlSetNoResult does.
void dtlSetAttr( dtlFuncDataTypeInfo * aInfo, stlInt64 aPrecision, stlInt64 aScale, stlInt32 aUnit,
                 stlInt32 aIndicator )
{
    aInfo->mPrecision = aPrecision;
    aInfo->mScale = aScale;
    aInfo->mStringLengthUnit = aUnit;
    aInfo->mIntervalIndicator = aIndicator;
}

// Overwrites aInfo at once, so a caller that still needs an operand's attributes must not pass
// that same operand as the result.
void dtlSetDefaultAttr( dtlDataType aType, dtlFuncDataTypeInfo * aInfo )
{
    const dtlFuncDataTypeInfo * sDef = &gResultDataTypeDef[aType];

    dtlSetAttr( aInfo, sDef->mPrecision, sDef->mScale, sDef->mStringLengthUnit, sDef->mIntervalIndicator );
}

// CHARACTERS wins as soon as one side uses it. OCTETS is the answer otherwise, also when a side
// has no unit because it is not text.
stlInt32 dtlCombinedUnit( const dtlFuncDataTypeInfo * aFirst, const dtlFuncDataTypeInfo * aSecond )
{
    return ( ( aFirst->mStringLengthUnit == DTL_STRING_LENGTH_UNIT_CHARACTERS ) ||
             ( aSecond->mStringLengthUnit == DTL_STRING_LENGTH_UNIT_CHARACTERS ) ) ?
        DTL_STRING_LENGTH_UNIT_CHARACTERS : DTL_STRING_LENGTH_UNIT_OCTETS;
}

/* A side's length as text: its precision when it is a character type, its longest text otherwise. */
stlInt64 dtlTextLength( dtlDataType aType, const dtlFuncDataTypeInfo * aInfo )
{
    return ( dtlDataTypeGroup[aType] == 4 ) ? aInfo->mPrecision : dtlDataTypeToCharacterTypeMaxCharacterSize[aType];
}

// Indicators index lookup tables, so this range test has to pass first.
stlBool dtlIsValidIndicator( stlInt32 aIndicator )
{
    return ( ( aIndicator >= 0 ) && ( aIndicator < DTL_INTERVAL_INDICATOR_MAX ) ) ? STL_TRUE : STL_FALSE;
}

/* A side's value when its own indicator is one of aSet, else aOther. */
stlInt64 dtlSideValue( const dtlFuncDataTypeInfo * aInfo, stlInt64 aValue, std::initializer_list<stlInt32> aSet,
                       stlInt64 aOther )
{
    for( stlInt32 sIndicator : aSet )
    {
        if( aInfo->mIntervalIndicator == sIndicator )
        {
            return aValue;
        }
    }
    return aOther;
}

// A side whose indicator is outside aSet has no leading precision of the result's kind and counts
// as 6. With the set YEAR and YEAR_TO_MONTH, a YEAR side of precision 2 and a MONTH side give
// max(2, 6) = 6; YEAR 2 with YEAR_TO_MONTH 4 gives 4.
stlInt64 dtlLeadingFrom( const dtlFuncDataTypeInfo * aFirst, const dtlFuncDataTypeInfo * aSecond,
                         std::initializer_list<stlInt32> aSet )
{
    return STL_MAX( dtlSideValue( aFirst, aFirst->mPrecision, aSet, 6 ),
                    dtlSideValue( aSecond, aSecond->mPrecision, aSet, 6 ) );
}

// A side outside aSet has no seconds, so it adds 0 and cannot raise the fraction: a SECOND side of
// scale 3 with a DAY side gives max(3, 0) = 3.
stlInt64 dtlFractionFrom( const dtlFuncDataTypeInfo * aFirst, const dtlFuncDataTypeInfo * aSecond,
                          std::initializer_list<stlInt32> aSet )
{
    return STL_MAX( dtlSideValue( aFirst, aFirst->mScale, aSet, 0 ), dtlSideValue( aSecond, aSecond->mScale, aSet, 0 ) );
}

/* The rules both combinations share: an interval's, or any other type's defaults. */
stlStatus dtlCombineRest( dtlDataType                 aType,
                          dtlDataType                 aFirstType,
                          const dtlFuncDataTypeInfo * aFirst,
                          dtlDataType                 aSecondType,
                          const dtlFuncDataTypeInfo * aSecond,
                          dtlFuncDataTypeInfo       * aResult,
                          stlErrorStack             * aErrorStack )
{
    const dtlFuncDataTypeInfo * sInterval;
    dtlDataType                 sOtherType;
    const dtlFuncDataTypeInfo * sOther;
    stlInt32                    sIndicator;
    stlInt64                    sPrecision = NA;
    stlInt64                    sScale = NA;

    // Everything but an interval takes its attributes from gResultDataTypeDef alone; the operands'
    // own precision and scale do not count here.
    if( ( aType != T_IYM ) && ( aType != T_IDS ) )
    {
        dtlSetDefaultAttr( aType, aResult );
        return STL_SUCCESS;
    }

    // Both indicators are used as indexes further down and come from the caller. The test covers
    // both sides, even when only one of them is an interval.
    if( ( dtlIsValidIndicator( aFirst->mIntervalIndicator ) == STL_FALSE ) ||
        ( dtlIsValidIndicator( aSecond->mIntervalIndicator ) == STL_FALSE ) )
    {
        return dtlPushCannotBeMatched( aFirstType, aSecondType, aErrorStack );
    }

    // An interval against a number or text. Only the comparison table yields this, because the
    // combining table pairs an interval only with its own type.
    if( aFirstType != aSecondType )
    {
        // The interval is the side whose type equals the result type; the other one has to be
        // castable to it with the two indicators given, or the pair is refused although the table
        // holds it.
        sInterval = ( aFirstType == aType ) ? aFirst : aSecond;
        sOtherType = ( aFirstType == aType ) ? aSecondType : aFirstType;
        sOther = ( aFirstType == aType ) ? aSecond : aFirst;
        if( dtlIsApplicableCast( sOtherType, sOther->mIntervalIndicator, aType,
                                 sInterval->mIntervalIndicator ) == STL_FALSE )
        {
            return dtlPushCannotBeMatched( aFirstType, aSecondType, aErrorStack );
        }
        // The result keeps the interval's indicator but not its precision: the leading precision
        // is 6, and the fraction is 6 for T_IDS and absent for T_IYM.
        dtlSetAttr( aResult, 6, ( aType == T_IDS ) ? 6 : NA, DTL_STRING_LENGTH_UNIT_NA,
                    sInterval->mIntervalIndicator );
        return STL_SUCCESS;
    }

    // Two intervals of the same type: the table names the indicator for the pair, and the switch
    // works out how much of each side's precision and scale applies to it.
    sIndicator = dtlIntervalIndicatorContainArgIndicator[aFirst->mIntervalIndicator][aSecond->mIntervalIndicator];
    switch( sIndicator )
    {
        case DTL_INTERVAL_INDICATOR_YEAR:
        case DTL_INTERVAL_INDICATOR_MONTH:
            sPrecision = STL_MAX( aFirst->mPrecision, aSecond->mPrecision );
            break;
        // A MONTH side's precision counts months, not years, so it is left out of the set and
        // stands in as 6.
        case DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH:
            sPrecision = dtlLeadingFrom( aFirst, aSecond, { DTL_INTERVAL_INDICATOR_YEAR,
                                                            DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH } );
            break;
        // These indicators have no seconds, so neither side's scale is consulted and a fixed 6 is
        // recorded.
        case DTL_INTERVAL_INDICATOR_DAY:
        case DTL_INTERVAL_INDICATOR_HOUR:
        case DTL_INTERVAL_INDICATOR_MINUTE:
            sPrecision = STL_MAX( aFirst->mPrecision, aSecond->mPrecision );
            sScale = 6;
            break;
        case DTL_INTERVAL_INDICATOR_SECOND:
            sPrecision = STL_MAX( aFirst->mPrecision, aSecond->mPrecision );
            sScale = STL_MAX( aFirst->mScale, aSecond->mScale );
            break;
        case DTL_INTERVAL_INDICATOR_DAY_TO_HOUR:
        case DTL_INTERVAL_INDICATOR_DAY_TO_MINUTE:
            sPrecision = dtlLeadingFrom( aFirst, aSecond, { DTL_INTERVAL_INDICATOR_DAY,
                                                            DTL_INTERVAL_INDICATOR_DAY_TO_HOUR,
                                                            DTL_INTERVAL_INDICATOR_DAY_TO_MINUTE } );
            sScale = 6;
            break;
        // The two attributes draw on different sides. For DAY_TO_HOUR of precision 2 and
        // MINUTE_TO_SECOND of scale 3, the leading precision is max(2, 6) = 6, because the second
        // side has no days, and the fraction is max(0, 3) = 3, because the first has no seconds.
        case DTL_INTERVAL_INDICATOR_DAY_TO_SECOND:
            sPrecision = dtlLeadingFrom( aFirst, aSecond, { DTL_INTERVAL_INDICATOR_DAY,
                                                            DTL_INTERVAL_INDICATOR_DAY_TO_HOUR,
                                                            DTL_INTERVAL_INDICATOR_DAY_TO_MINUTE,
                                                            DTL_INTERVAL_INDICATOR_DAY_TO_SECOND } );
            sScale = dtlFractionFrom( aFirst, aSecond, { DTL_INTERVAL_INDICATOR_SECOND,
                                                         DTL_INTERVAL_INDICATOR_DAY_TO_SECOND,
                                                         DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND,
                                                         DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND } );
            break;
        case DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE:
            sPrecision = dtlLeadingFrom( aFirst, aSecond, { DTL_INTERVAL_INDICATOR_HOUR,
                                                            DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE } );
            sScale = 6;
            break;
        // Only sides that start at HOUR give the leading precision, and only those that end at
        // SECOND give the fraction.
        case DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND:
            sPrecision = dtlLeadingFrom( aFirst, aSecond, { DTL_INTERVAL_INDICATOR_HOUR,
                                                            DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE,
                                                            DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND } );
            sScale = dtlFractionFrom( aFirst, aSecond, { DTL_INTERVAL_INDICATOR_SECOND,
                                                         DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND,
                                                         DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND } );
            break;
        case DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND:
            sPrecision = dtlLeadingFrom( aFirst, aSecond, { DTL_INTERVAL_INDICATOR_MINUTE,
                                                            DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND } );
            sScale = dtlFractionFrom( aFirst, aSecond, { DTL_INTERVAL_INDICATOR_SECOND,
                                                         DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND } );
            break;
        // For any other indicator the precision and scale stay absent and the call still succeeds.
        default:
            break;
    }
    dtlSetAttr( aResult, sPrecision, sScale, DTL_STRING_LENGTH_UNIT_NA, sIndicator );
    return STL_SUCCESS;
}

// Indexes the definition table without a check; callers use it only after dtlLookUpPair has
// accepted the pair.
stlInt32 dtlRadixOf( dtlDataType aType )
{
    return gDataTypeDefinition[aType].mNumPrecRadix;
}

/* A FLOAT or NUMBER precision from the caller, checked before it indexes a precision table. */
stlStatus dtlCheckNumberPrecision( dtlDataType aType, stlInt64 aPrecision, stlErrorStack * aErrorStack )
{
    // The limit depends on the type because the two precisions count different digits: T_FLOAT's
    // is binary, T_NUM's decimal.
    stlInt64 sMax = ( aType == T_FLOAT ) ? DTL_FLOAT_MAX_PRECISION : DTL_NUMERIC_MAX_PRECISION;

    // Types other than T_FLOAT and T_NUM pass unchecked, since their precision is not used as an
    // index. Both 0 and the maximum are accepted, so the precision tables need an entry for each.
    if( ( ( aType == T_FLOAT ) || ( aType == T_NUM ) ) && ( ( aPrecision < 0 ) || ( aPrecision > sMax ) ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_PRECISION_OUT_OF_RANGE, NULL, aErrorStack,
                      dtlDataTypeName[aType], aPrecision, (stlInt64)0, sMax );
        return STL_FAILURE;
    }
    return STL_SUCCESS;
}

// The integer values are the bits left without the sign. The default branch indexes a table with
// the operand's precision, so dtlCheckNumberPrecision has to have passed before.
stlInt64 dtlBinaryPrecisionOf( dtlDataType aType, const dtlFuncDataTypeInfo * aInfo )
{
    switch( aType )
    {
        case T_SINT:  return 15;
        case T_INT:   return 31;
        case T_BINT:  return 63;
        case T_FLOAT: return aInfo->mPrecision;
        default:      return dtlDecimalToBinaryPrecision[aInfo->mPrecision];
    }
}

/* A side of a NUMBER combination: floating (scale absent) or fixed with its digits and scale. */
void dtlDecimalSide( dtlDataType aType, const dtlFuncDataTypeInfo * aInfo, stlInt64 * aPrecision, stlInt64 * aScale )
{
    switch( aType )
    {
        case T_SINT:  *aPrecision = 5;  *aScale = 0; break;
        case T_INT:   *aPrecision = 10; *aScale = 0; break;
        case T_BINT:  *aPrecision = 19; *aScale = 0; break;
        case T_FLOAT: *aPrecision = dtlBinaryToDecimalPrecision[aInfo->mPrecision]; *aScale = NA; break;
        default:      *aPrecision = aInfo->mPrecision; *aScale = aInfo->mScale; break;
    }
}

void dtlCombineNumbers( dtlDataType aFirstType, const dtlFuncDataTypeInfo * aFirst, dtlDataType aSecondType,
                        const dtlFuncDataTypeInfo * aSecond, dtlFuncDataTypeInfo * aResult )
{
    stlInt64 sP1;
    stlInt64 sS1;
    stlInt64 sP2;
    stlInt64 sS2;
    stlInt64 sScale;
    stlInt64 sPrecision;

    dtlDecimalSide( aFirstType, aFirst, &sP1, &sS1 );
    dtlDecimalSide( aSecondType, aSecond, &sP2, &sS2 );
    // One floating side makes the whole result floating; the larger digit count is kept and the
    // scale is left absent.
    if( ( sS1 == NA ) || ( sS2 == NA ) )
    {
        dtlSetAttr( aResult, STL_MAX( sP1, sP2 ), NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA );
        return;
    }
    // Keeps the most digits needed before the point and the most needed after it. T_NUM with
    // precision 5 and scale 2 against T_INT: scale max(2, 0) = 2, whole digits max(3, 10) = 10,
    // precision 12. Taking the larger precision alone would give 10 and lose whole digits.
    sScale = STL_MAX( sS1, sS2 );
    sPrecision = STL_MAX( sP1 - sS1, sP2 - sS2 ) + sScale;
    // When both parts do not fit, the scale is dropped rather than whole digits: the result
    // becomes floating at the maximum precision.
    if( sPrecision > DTL_NUMERIC_MAX_PRECISION )
    {
        dtlSetAttr( aResult, DTL_NUMERIC_MAX_PRECISION, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA );
        return;
    }
    dtlSetAttr( aResult, sPrecision, sScale, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA );
}

} // namespace

// These names are references to the arrays inside the constant tables, so nothing is copied and
// both names reach the same cells.
const stlUInt32 ( &dtlComparisonResultTypeCombination )[DTL_TYPE_MAX][DTL_TYPE_MAX] = gDtlComparisonTable.mCells;
const stlUInt32 ( &dtlResultTypeCombination )[DTL_TYPE_MAX][DTL_TYPE_MAX] = gDtlCombinationTable.mCells;
const stlUInt32 ( &dtlConditionalFuncResultTypeCombination )[DTL_TYPE_MAX][DTL_TYPE_MAX] =
    gDtlConditionalTable.mCells;
const stlUInt32 ( &dtlComparisonFuncArgType )[DTL_TYPE_MAX][DTL_TYPE_MAX] = gDtlComparisonArgTable.mCells;
const stlUInt32 ( &dtlConditionalFuncCompareArgType )[DTL_TYPE_MAX][DTL_TYPE_MAX] = gDtlConditionalArgTable.mCells;

/* The result type of a pair from a table; 12185 for a pair the table does not hold. */
static stlStatus dtlLookUpPair( const stlUInt32 ( &aTable )[DTL_TYPE_MAX][DTL_TYPE_MAX], dtlDataType aFirstType,
                                dtlDataType aSecondType, dtlDataType * aType, stlErrorStack * aErrorStack )
{
    // The range tests must stay ahead of the table access, as they keep a bad type code from
    // indexing it. On failure *aType is left unset.
    if( ( aFirstType >= DTL_TYPE_MAX ) || ( aSecondType >= DTL_TYPE_MAX ) ||
        ( aTable[aFirstType][aSecondType] == DTL_TYPE_MAX ) )
    {
        return dtlPushCannotBeMatched( aFirstType, aSecondType, aErrorStack );
    }
    *aType = aTable[aFirstType][aSecondType];
    return STL_SUCCESS;
}

// False for the long and large-object types, true for everything else. A code outside the type
// range also gets true, so the caller has to check the range itself.
stlBool dtlCheckKeyCompareType( dtlDataType aType )
{
    return ( ( aType == T_LVCHAR ) || ( aType == DTL_TYPE_CLOB ) || ( aType == T_LVBIN ) || ( aType == DTL_TYPE_BLOB ) ) ?
        STL_FALSE : STL_TRUE;
}

// Looks up the common type and then fills in the attributes for it. The outputs are written only
// on success. aResultInfo must not be one of the operands' structures, because some cases write
// defaults into it before reading the operands.
stlStatus dtlGetComparisonResultTypeCombination( dtlDataType                 aFirstType,
                                                 const dtlFuncDataTypeInfo * aFirstInfo,
                                                 dtlDataType                 aSecondType,
                                                 const dtlFuncDataTypeInfo * aSecondInfo,
                                                 dtlDataType               * aResultType,
                                                 dtlFuncDataTypeInfo       * aResultInfo,
                                                 stlInt32                  * aRadix,
                                                 stlErrorStack             * aErrorStack )
{
    dtlDataType sType;
    stlInt64    sFirst;
    stlInt64    sSecond;

    STL_TRY( dtlLookUpPair( dtlComparisonResultTypeCombination, aFirstType, aSecondType, &sType,
                            aErrorStack ) == STL_SUCCESS );

    switch( sType )
    {
        case T_CHAR:
            dtlSetAttr( aResultInfo, STL_MAX( aFirstInfo->mPrecision, aSecondInfo->mPrecision ), NA,
                        dtlCombinedUnit( aFirstInfo, aSecondInfo ), DTL_INTERVAL_INDICATOR_NA );
            break;
        case T_VCHAR:
            dtlSetAttr( aResultInfo, STL_MAX( dtlTextLength( aFirstType, aFirstInfo ),
                                              dtlTextLength( aSecondType, aSecondInfo ) ),
                        NA, dtlCombinedUnit( aFirstInfo, aSecondInfo ), DTL_INTERVAL_INDICATOR_NA );
            break;
        case T_BIN:
        case T_VBIN:
            // The defaults go in first and the precision is then replaced; the other way round the
            // defaults would overwrite it.
            dtlSetDefaultAttr( sType, aResultInfo );
            aResultInfo->mPrecision = STL_MAX( aFirstInfo->mPrecision, aSecondInfo->mPrecision );
            break;
        case T_TIME:
        case T_TIMETZ:
        case T_TS:
        case T_TSTZ:
            // Works out the fractional digits of each side: text counts as 6, since its digits are
            // not known from the type, T_DATE as 0, and other types bring their own. T_CHAR with a
            // T_TIME of precision 3 gives 6; T_DATE with a T_TS of precision 3 gives 3.
            sFirst = dtlIsCharacterGroup( aFirstType ) ? 6 : ( aFirstType == T_DATE ) ? 0 : aFirstInfo->mPrecision;
            sSecond = dtlIsCharacterGroup( aSecondType ) ? 6 : ( aSecondType == T_DATE ) ? 0 : aSecondInfo->mPrecision;
            dtlSetAttr( aResultInfo, STL_MAX( sFirst, sSecond ), NA, DTL_STRING_LENGTH_UNIT_NA,
                        DTL_INTERVAL_INDICATOR_NA );
            break;
        // Numbers land here too, so a comparison in T_NUM gets the default precision and scale
        // instead of digits computed from the operands as in dtlGetResultTypeCombination.
        default:
            STL_TRY( dtlCombineRest( sType, aFirstType, aFirstInfo, aSecondType, aSecondInfo, aResultInfo,
                                     aErrorStack ) == STL_SUCCESS );
            break;
    }
    *aResultType = sType;
    *aRadix = dtlRadixOf( sType );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Works like the comparison version, but the type from the table is not final: equal fixed lengths
// can keep T_CHAR or T_BIN, while differing ones turn into the varying type. As there, aResultInfo
// must be separate from both operands.
stlStatus dtlGetResultTypeCombination( dtlDataType                 aFirstType,
                                       const dtlFuncDataTypeInfo * aFirstInfo,
                                       dtlDataType                 aSecondType,
                                       const dtlFuncDataTypeInfo * aSecondInfo,
                                       dtlDataType               * aResultType,
                                       dtlFuncDataTypeInfo       * aResultInfo,
                                       stlInt32                  * aRadix,
                                       stlErrorStack             * aErrorStack )
{
    dtlDataType sType;
    stlBool     sSame;

    STL_TRY( dtlLookUpPair( dtlResultTypeCombination, aFirstType, aSecondType, &sType, aErrorStack ) == STL_SUCCESS );

    switch( sType )
    {
        case T_FLOAT:
        case T_NUM:
            // Both precisions are checked before either branch, since each of them may use a
            // precision as an index.
            STL_TRY( dtlCheckNumberPrecision( aFirstType, aFirstInfo->mPrecision, aErrorStack ) == STL_SUCCESS );
            STL_TRY( dtlCheckNumberPrecision( aSecondType, aSecondInfo->mPrecision, aErrorStack ) == STL_SUCCESS );
            if( sType == T_FLOAT )
            {
                // The combining table yields T_FLOAT only for two T_FLOAT sides, so this comes
                // down to the larger of their precisions.
                dtlSetAttr( aResultInfo, STL_MAX( dtlBinaryPrecisionOf( aFirstType, aFirstInfo ),
                                                  dtlBinaryPrecisionOf( aSecondType, aSecondInfo ) ),
                            NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA );
            }
            else
            {
                dtlCombineNumbers( aFirstType, aFirstInfo, aSecondType, aSecondInfo, aResultInfo );
            }
            break;
        case T_CHAR:
            // A fixed length is kept only when length and unit both agree. T_CHAR 5 with T_CHAR 5
            // stays T_CHAR 5; T_CHAR 5 with T_CHAR 3 becomes T_VCHAR 5, which spares the shorter
            // value from padding.
            sSame = ( ( aFirstInfo->mPrecision == aSecondInfo->mPrecision ) &&
                      ( aFirstInfo->mStringLengthUnit == aSecondInfo->mStringLengthUnit ) ) ? STL_TRUE : STL_FALSE;
            sType = sSame ? T_CHAR : T_VCHAR;
            dtlSetDefaultAttr( sType, aResultInfo );
            aResultInfo->mPrecision = STL_MAX( aFirstInfo->mPrecision, aSecondInfo->mPrecision );
            aResultInfo->mStringLengthUnit = dtlCombinedUnit( aFirstInfo, aSecondInfo );
            break;
        case T_VCHAR:
            dtlSetAttr( aResultInfo, STL_MAX( aFirstInfo->mPrecision, aSecondInfo->mPrecision ), NA,
                        dtlCombinedUnit( aFirstInfo, aSecondInfo ), DTL_INTERVAL_INDICATOR_NA );
            break;
        case T_BIN:
        case T_VBIN:
            // The same rule for binary data, with no unit to compare; a T_VBIN from the table is
            // never turned back into T_BIN.
            sType = ( ( sType == T_BIN ) && ( aFirstInfo->mPrecision == aSecondInfo->mPrecision ) ) ? T_BIN : T_VBIN;
            dtlSetAttr( aResultInfo, STL_MAX( aFirstInfo->mPrecision, aSecondInfo->mPrecision ), NA,
                        DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA );
            break;
        case T_TIME:
        case T_TIMETZ:
        case T_TS:
        case T_TSTZ:
            dtlSetDefaultAttr( sType, aResultInfo );
            // Each side's mPrecision is taken as it stands, without the substitute values for text
            // and T_DATE that the comparison uses.
            aResultInfo->mPrecision = STL_MAX( aFirstInfo->mPrecision, aSecondInfo->mPrecision );
            break;
        default:
            STL_TRY( dtlCombineRest( sType, aFirstType, aFirstInfo, aSecondType, aSecondInfo, aResultInfo,
                                     aErrorStack ) == STL_SUCCESS );
            break;
    }
    *aResultType = sType;
    *aRadix = dtlRadixOf( sType );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Assigns the whole structure, including the fields dtlSetAttr does not touch, so no stale value
// of the caller's remains.
static void dtlSetNoResult( dtlFuncDataTypeInfo * aInfo )
{
    *aInfo = { NA, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA, NA, NA };
}

// Folds the arguments from left to right with dtlGetResultTypeCombination. For T_SINT, T_INT,
// T_BINT the running type goes T_SINT, T_INT, T_BINT. If a pair fails, the outputs still hold the
// fold up to the argument before it, so a caller should use them only on success.
stlStatus dtlGetResultTypeForResultTypeCombinationFunc( stlInt32               aArgCount,
                                                        const dtlFuncArgInfo * aArgs,
                                                        dtlDataType          * aResultType,
                                                        dtlFuncDataTypeInfo  * aResultInfo,
                                                        stlUInt8             * aPropagate,
                                                        stlUInt8             * aUndetermined,
                                                        stlErrorStack        * aErrorStack )
{
    dtlFuncDataTypeInfo sSoFar;
    stlInt32            sRadix;
    stlBool             sFirst = STL_TRUE;
    stlInt32            i;

    dtlSetNoResult( aResultInfo );
    *aResultType = DTL_TYPE_MAX;
    *aPropagate = 0;
    *aUndetermined = 0;

    for( i = 0; i < aArgCount; i++ )
    {
        if( aArgs[i].mPropagate == 1 )
        {
            *aPropagate = 1;
        }
        // An argument without a determined type takes no part in the fold; it can only raise the
        // aUndetermined flag.
        if( aArgs[i].mUndetermined != 0 )
        {
            if( aArgs[i].mUndeterminedPropagate == 1 )
            {
                *aUndetermined = 1;
            }
            continue;
        }
        // The first determined argument is taken over unchanged, without a table lookup. A single
        // argument therefore keeps its own type and attributes, even a type the combining table
        // has no entry for.
        if( sFirst )
        {
            *aResultType = aArgs[i].mType;
            *aResultInfo = aArgs[i].mInfo;
            sFirst = STL_FALSE;
            continue;
        }
        // The copy is needed because *aResultInfo is both the left operand and the output.
        // dtlGetResultTypeCombination may write defaults into the output before it reads the
        // operand's precision.
        sSoFar = *aResultInfo;
        STL_TRY( dtlGetResultTypeCombination( *aResultType, &sSoFar, aArgs[i].mType, &aArgs[i].mInfo, aResultType,
                                              aResultInfo, &sRadix, aErrorStack ) == STL_SUCCESS );
    }
    // Reached with no arguments, or with none determined: the result is then T_VCHAR with its
    // default attributes, not an error.
    if( sFirst )
    {
        *aResultType = T_VCHAR;
        *aResultInfo = gResultDataTypeDef[T_VCHAR];
    }
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Has no status to return: *aResultType set to DTL_TYPE_MAX is the sign that the branches do not
// fit together, and the caller has to test it. The outputs are written at the very end, from
// sWork.
void dtlConditionalFuncResultType( dtlDataType               * aResultType,
                                   dtlFuncDataTypeInfo       * aResultInfo,
                                   dtlDataType                 aFirstType,
                                   const dtlFuncDataTypeInfo * aFirstInfo,
                                   dtlDataType                 aSecondType,
                                   const dtlFuncDataTypeInfo * aSecondInfo )
{
    dtlFuncDataTypeInfo sWork = { NA, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA, 0, 0 };
    dtlDataType         sType = DTL_TYPE_MAX;

    // An out-of-range type skips the lookup and leaves DTL_TYPE_MAX, the same outcome as an empty
    // cell.
    if( ( aFirstType < DTL_TYPE_MAX ) && ( aSecondType < DTL_TYPE_MAX ) )
    {
        sType = dtlConditionalFuncResultTypeCombination[aFirstType][aSecondType];
    }

    switch( sType )
    {
        case DTL_TYPE_MAX:
            break;
        case T_CHAR:
        case T_VCHAR:
            // A branch that is not text counts with the longest text its type can produce, so a
            // number or a datetime after a short string still fits the result.
            sWork.mPrecision = STL_MAX( dtlTextLength( aFirstType, aFirstInfo ), dtlTextLength( aSecondType, aSecondInfo ) );
            sWork.mStringLengthUnit = dtlCombinedUnit( aFirstInfo, aSecondInfo );
            break;
        case T_BIN:
        case T_VBIN:
            sWork.mPrecision = STL_MAX( aFirstInfo->mPrecision, aSecondInfo->mPrecision );
            break;
        case T_TIME:
        case T_TS:
        case T_TIMETZ:
        case T_TSTZ:
            // The table yields these types, and the intervals below, only when the first side
            // already has them, so the first side's attributes stand and the second is converted
            // to them.
            sWork.mPrecision = aFirstInfo->mPrecision;
            break;
        case T_IYM:
        case T_IDS:
            sWork.mPrecision = aFirstInfo->mPrecision;
            sWork.mScale = aFirstInfo->mScale;
            sWork.mIntervalIndicator = aFirstInfo->mIntervalIndicator;
            break;
        default:
            // Copies the complete default structure, so a numeric result does not carry over
            // either branch's own precision or scale.
            sWork = gResultDataTypeDef[sType];
            break;
    }

    // The table alone does not settle it: the second side must also be castable to the result,
    // with its indicator taken into account. The first side is not tested. A refusal changes only
    // the type, and *aResultInfo is still overwritten.
    if( ( sType != DTL_TYPE_MAX ) &&
        ( dtlIsApplicableCast( aSecondType, aSecondInfo->mIntervalIndicator, sType,
                               sWork.mIntervalIndicator ) == STL_FALSE ) )
    {
        sType = DTL_TYPE_MAX;
    }
    *aResultType = sType;
    *aResultInfo = sWork;
}

/* 12131 for branch aIndex: the type expected so far, an interval by its indicator's name. */
static stlStatus dtlPushBranchError( stlInt32 aIndex, dtlDataType aExpected, stlInt32 aIndicator,
                                     stlErrorStack * aErrorStack )
{
    // Twice the longest type name leaves room for the INTERVAL prefix in front of an indicator's
    // name.
    stlChar sExpected[DTL_DATA_TYPE_NAME_MAX_SIZE * 2];

    // The indicator is range-checked before it indexes the name table; an interval with an invalid
    // one is reported by its plain type name.
    if( dtlIsInterval( aExpected ) && dtlIsValidIndicator( aIndicator ) )
    {
        stlSnprintf( sExpected, sizeof( sExpected ), "INTERVAL %s", gDtlIntervalIndicatorString[aIndicator] );
    }
    else
    {
        stlSnprintf( sExpected, sizeof( sExpected ), "%s", dtlNameOf( aExpected ) );
    }
    // Branches are counted from 0 in the code and from 1 in the message. The function always
    // returns STL_FAILURE.
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INCONSISTENT_DATATYPES, NULL, aErrorStack, aIndex + 1, sExpected );
    return STL_FAILURE;
}

// Folds the branches from left to right, with the type so far as the first side, so their order
// matters. Unlike the combining fold it needs at least one argument and treats the first one
// specially.
stlStatus dtlGetResultTypeForConditionalFunc( stlInt32               aArgCount,
                                              const dtlFuncArgInfo * aArgs,
                                              dtlDataType          * aResultType,
                                              dtlFuncDataTypeInfo  * aResultInfo,
                                              stlUInt8             * aPropagate,
                                              stlUInt8             * aUndetermined,
                                              stlErrorStack        * aErrorStack )
{
    dtlFuncDataTypeInfo sSoFar;
    dtlDataType         sType = DTL_TYPE_MAX;
    dtlDataType         sFirstType;
    stlInt32            i;

    dtlSetNoResult( aResultInfo );
    *aResultType = DTL_TYPE_MAX;
    *aPropagate = 0;
    *aUndetermined = 1;
    if( aArgCount <= 0 )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_ARGUMENT_COUNT, NULL, aErrorStack );
        return STL_FAILURE;
    }

    // The first branch's type is checked even when it is undetermined, so an unsupported type
    // there fails regardless of the flags.
    sFirstType = aArgs[0].mType;
    if( ( sFirstType >= DTL_TYPE_MAX ) || ( sFirstType == DTL_TYPE_DECIMAL ) || ( sFirstType == DTL_TYPE_CLOB ) ||
        ( sFirstType == DTL_TYPE_BLOB ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INCONSISTENT_FUNCTION_PARAMETERS, NULL, aErrorStack,
                      dtlNameOf( sFirstType ) );
        return STL_FAILURE;
    }
    // The first branch is passed over only when both flags are 1. Only a determined first branch
    // clears *aUndetermined; if it is passed over, the flag stays 1 even when a later branch
    // supplies the type.
    if( ( aArgs[0].mUndetermined != 1 ) || ( aArgs[0].mUndeterminedPropagate != 1 ) )
    {
        /* CHAR widens to VARCHAR, BINARY to VARBINARY: a branch may be longer */
        sType = ( ( dtlDataTypeGroup[sFirstType] == 4 ) || ( dtlDataTypeGroup[sFirstType] == 6 ) ) ?
            (dtlDataType)dtlGroupRepresentType[dtlDataTypeGroup[sFirstType]] : sFirstType;
        *aResultInfo = aArgs[0].mInfo;
        *aUndetermined = 0;
    }
    *aPropagate = aArgs[0].mPropagate;

    for( i = 1; i < aArgCount; i++ )
    {
        if( aArgs[i].mPropagate == 1 )
        {
            *aPropagate = 1;
        }
        // For later branches mUndetermined alone is enough to skip them, with the other flag
        // deciding only whether *aUndetermined is raised.
        if( aArgs[i].mUndetermined == 1 )
        {
            if( aArgs[i].mUndeterminedPropagate == 1 )
            {
                *aUndetermined = 1;
            }
            continue;
        }
        // The first branch that supplies a type after skipped ones is combined with itself. That
        // sends it through the same rules as a pair: T_CHAR widens to T_VCHAR, a number takes its
        // default attributes, and a type without an entry is refused.
        if( sType == DTL_TYPE_MAX )
        {
            dtlConditionalFuncResultType( &sType, aResultInfo, aArgs[i].mType, &aArgs[i].mInfo, aArgs[i].mType,
                                          &aArgs[i].mInfo );
            // dtlPushBranchError never returns STL_SUCCESS, so the right-hand side pushes the
            // error and makes the test fail in one step; with a valid type it is not evaluated.
            STL_TRY( ( sType != DTL_TYPE_MAX ) ||
                     ( dtlPushBranchError( i, aArgs[i].mType, aArgs[i].mInfo.mIntervalIndicator,
                                           aErrorStack ) == STL_SUCCESS ) );
        }
        else
        {
            // Type and attributes so far are saved because the call overwrites both, even when it
            // refuses the branch, and the error message needs the expected type and its interval
            // indicator from before.
            sSoFar = *aResultInfo;
            sFirstType = sType;
            dtlConditionalFuncResultType( &sType, aResultInfo, sFirstType, &sSoFar, aArgs[i].mType, &aArgs[i].mInfo );
            STL_TRY( ( sType != DTL_TYPE_MAX ) ||
                     ( dtlPushBranchError( i, sFirstType, sSoFar.mIntervalIndicator, aErrorStack ) == STL_SUCCESS ) );
        }
    }

    // No branch supplied a type, as when all of them are undetermined: the result falls back to
    // T_VCHAR with its defaults, and the call succeeds.
    if( sType == DTL_TYPE_MAX )
    {
        sType = T_VCHAR;
        *aResultInfo = gResultDataTypeDef[T_VCHAR];
    }
    *aResultType = sType;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}
