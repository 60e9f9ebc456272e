/*
 * zlcdDesc.cpp: the result description round trip: one DescribeCol per
 * column in one message, each result filling one IRD record.
 */
#include <zlDef.h>
#include <zlcd.h>
#include <zld.h>
#include <zlc.h>
#include <zlcc.h>
#include <zlx.h>

/* The seven names of a DescribeCol result, in the order of the IRD fields they fill. */
#define ZLCD_NAME_COUNT  7
/* Texts of a result: the seven names, then the literal prefix and suffix. */
#define ZLCD_TEXT_PREFIX  7
#define ZLCD_TEXT_SUFFIX  8

// Asks the server to describe each column of a statement's result and stores the answers in the
// IRD records. zlcdDescBuildResult picks the name routine and repeats zlcdExchange after a
// failover; zlcdExchange writes one command per column, sends them as one message and reads the
// results in the same order. Each result passes through a zlcdColumn buffer, from which
// zlcdFillRecord derives the SQL type first and then what depends on it. The IRD's count and its
// ring of records must be in place beforehand. The records own their texts on the heap, and each
// new text replaces the old one, so a repeated exchange can run over records that are already
// partly filled.
static stlStatus zlcdReplaceText( stlChar ** aTarget, const stlChar * aText, stlInt64 aSize, stlErrorStack * aErrorStack )
{
    stlChar * sCopy = NULL;

    // Allocating before the old text is freed means a failure here leaves *aTarget as it was.
    STL_TRY( stlAllocHeap( (void **)&sCopy, aSize, aErrorStack ) == STL_SUCCESS );
    // The zeroed buffer is what turns a NULL aText into an empty string instead of a NULL field.
    stlMemset( sCopy, 0, aSize );
    if( aText != NULL )
    {
        // aSize counts the terminator; the callers pass the string length plus 1.
        stlStrncpy( sCopy, aText, aSize );
    }

    if( *aTarget != NULL )
    {
        stlFreeHeap( *aTarget );
    }
    *aTarget = sCopy;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// The concise type decides the name; aDataType matters for SQL_FLOAT alone.
stlStatus zlcdDescGetConsiceTypeName( dtlDataType      aDataType,
                                      stlInt16         aConciseType,
                                      stlChar       ** aText,
                                      stlErrorStack  * aErrorStack )
{
    // Indexed by the distance from SQL_INTERVAL_YEAR, so the order must follow the ODBC codes,
    // which run without gaps from 101 to 113. SQL_INTERVAL_DAY_TO_SECOND is 110, and 110 - 101 = 9
    // picks "INTERVAL DAY TO SECOND".
    static const stlChar * sIntervalNames[13] =
    {
        "INTERVAL YEAR", "INTERVAL MONTH", "INTERVAL DAY", "INTERVAL HOUR", "INTERVAL MINUTE",
        "INTERVAL SECOND", "INTERVAL YEAR TO MONTH", "INTERVAL DAY TO HOUR", "INTERVAL DAY TO MINUTE",
        "INTERVAL DAY TO SECOND", "INTERVAL HOUR TO MINUTE", "INTERVAL HOUR TO SECOND",
        "INTERVAL MINUTE TO SECOND"
    };
    const stlChar * sName;

    switch( aConciseType )
    {
        case SQL_CHAR:           sName = "CHARACTER"; break;
        case SQL_NUMERIC:        sName = "NUMBER"; break;
        case SQL_DECIMAL:        sName = "DECIMAL"; break;
        case SQL_INTEGER:        sName = "NATIVE_INTEGER"; break;
        case SQL_SMALLINT:       sName = "NATIVE_SMALLINT"; break;
        // Two server types can arrive as SQL_FLOAT, so the concise type is not enough to name the
        // column.
        case SQL_FLOAT:          sName = ( aDataType == DTL_TYPE_NUMBER ) ? "NUMBER" : "FLOAT"; break;
        case SQL_REAL:           sName = "NATIVE_REAL"; break;
        case SQL_DOUBLE:         sName = "NATIVE_DOUBLE"; break;
        case SQL_VARCHAR:        sName = "CHARACTER VARYING"; break;
        case SQL_BOOLEAN:        sName = "BOOLEAN"; break;
        case SQL_TYPE_DATE:      sName = "DATE"; break;
        case SQL_TYPE_TIME:      sName = "TIME WITHOUT TIME ZONE"; break;
        case SQL_TYPE_TIMESTAMP: sName = "TIMESTAMP WITHOUT TIME ZONE"; break;
        case SQL_TIME_TZ:        sName = "TIME WITH TIME ZONE"; break;
        case SQL_TIMESTAMP_TZ:   sName = "TIMESTAMP WITH TIME ZONE"; break;
        case SQL_ROWID:          sName = "ROWID"; break;
        case SQL_BIGINT:         sName = "NATIVE_BIGINT"; break;
        case SQL_LONGVARBINARY:  sName = "BINARY LONG VARYING"; break;
        case SQL_VARBINARY:      sName = "BINARY VARYING"; break;
        case SQL_BINARY:         sName = "BINARY"; break;
        case SQL_LONGVARCHAR:    sName = "CHARACTER LONG VARYING"; break;
        default:
            if( ( aConciseType >= SQL_INTERVAL_YEAR ) && ( aConciseType <= SQL_INTERVAL_MINUTE_TO_SECOND ) )
            {
                sName = sIntervalNames[aConciseType - SQL_INTERVAL_YEAR];
            }
            else
            {
                // A type without a name here, such as SQL_TINYINT or SQL_GUID, is not an error;
                // the caller gets this text and success.
                sName = "N/A";
            }
            break;
    }

    // The name is a static literal, so the record gets a heap copy that can later be freed like
    // its other texts.
    return zlcdReplaceText( aText, sName, stlStrlen( sName ) + 1, aErrorStack );
}

/* The longest text a compiled datetime format renders, for the column's length. */
static stlInt64 zlcdFormatLength( dtlDateTimeFormatInfo * aInfo )
{
    // Without format information the length becomes 0 and the caller carries on; no error is
    // raised.
    return ( aInfo == NULL ) ? 0 : aInfo->mMaxResultLength;
}

// Sets the length, the octet length and the display size, in an order that matters: the display
// size of a datetime column is copied from the length. It has no failure path, so the routines
// that call it do so last, once the names are stored.
static void zlcdSetLengths( zldDescRec    * aRec,
                            stlInt16        aConciseType,
                            stlInt64        aDisplaySize,
                            stlInt64        aCharLength,
                            stlInt64        aOctetLength,
                            zlsStmt       * aStmt )
{
    // Datetime lengths depend on the format in force for the statement, so they are asked for
    // through the connection's function vector and not taken from the server's result.
    dtlFuncVector * sVector = &aStmt->mDbc->mDbFuncVector;

    switch( aConciseType )
    {
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_LONGVARCHAR:
            // Character types count characters here, while mOctetLength below keeps the byte count
            // of the same column.
            aRec->mLength = aCharLength;
            break;
        case SQL_BOOLEAN:
            aRec->mLength = 5;
            break;
        case SQL_TYPE_DATE:
            aRec->mLength = zlcdFormatLength( sVector->mGetDateFormatInfoFunc( aStmt ) );
            break;
        case SQL_TYPE_TIME:
            aRec->mLength = zlcdFormatLength( sVector->mGetTimeFormatInfoFunc( aStmt ) );
            break;
        case SQL_TYPE_TIMESTAMP:
            aRec->mLength = zlcdFormatLength( sVector->mGetTimestampFormatInfoFunc( aStmt ) );
            break;
        case SQL_TIME_TZ:
            aRec->mLength = zlcdFormatLength( sVector->mGetTimeWithTimeZoneFormatInfoFunc( aStmt ) );
            break;
        case SQL_TIMESTAMP_TZ:
            aRec->mLength = zlcdFormatLength( sVector->mGetTimestampWithTimeZoneFormatInfoFunc( aStmt ) );
            break;
        case SQL_ROWID:
            aRec->mLength = aDisplaySize;
            break;
        case SQL_GUID:
            aRec->mLength = 36;
            break;
        case SQL_BIT:
            aRec->mLength = 1;
            break;
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
            aRec->mLength = aOctetLength;
            break;
        default:
            // Types that match neither a case nor the interval range, the numeric ones among them,
            // keep the mLength the record already had.
            if( ( aConciseType >= SQL_INTERVAL_YEAR ) && ( aConciseType <= SQL_INTERVAL_MINUTE_TO_SECOND ) )
            {
                aRec->mLength = aDisplaySize;
            }
            break;
    }

    aRec->mOctetLength = aOctetLength;

    // A display size of STL_INT32_MAX is not passed on as a width; the application sees
    // SQL_NO_TOTAL, ODBC's value for a size that cannot be given. This test comes first, so it
    // wins for datetime columns too.
    if( aDisplaySize == STL_INT32_MAX )
    {
        aRec->mDisplaySize = SQL_NO_TOTAL;
    }
    else if( ( aConciseType >= SQL_TYPE_DATE ) && ( aConciseType <= SQL_TIMESTAMP_TZ ) )
    {
        // A datetime column is as wide as the longest text its format renders, so the length just
        // stored is used and the server's size ignored. The range test counts on the datetime
        // codes lying together between SQL_TYPE_DATE and SQL_TIMESTAMP_TZ.
        aRec->mDisplaySize = aRec->mLength;
    }
    else
    {
        aRec->mDisplaySize = aDisplaySize;
    }
}

// Ties a name's position in the result to its IRD field and returns the field's address, so that
// the caller can free and replace the text. The order must match the first seven texts
// zlcdReadColumn fills. Index 6 takes the default branch, as would any index outside 0 to 5.
static stlChar ** zlcdNameField( zldDescRec * aRec, stlInt32 aIndex )
{
    switch( aIndex )
    {
        case 0: return &aRec->mCatalogName;
        case 1: return &aRec->mSchemaName;
        case 2: return &aRec->mTableName;
        case 3: return &aRec->mBaseTableName;
        case 4: return &aRec->mName;
        case 5: return &aRec->mLabel;
        default: return &aRec->mBaseColumnName;
    }
}

// Used when client and database share a character set: the names are copied byte for byte. If a
// copy fails, the names before it stay replaced and the lengths are not touched.
stlStatus zlcdNonConvertIRD( zldDescRec        * aRec,
                             stlChar          ** aNames,
                             stlInt16            aConciseType,
                             stlInt64            aDisplaySize,
                             stlInt64            aCharLength,
                             stlInt64            aOctetLength,
                             dtlCharacterSetID   aSourceCharset,
                             dtlCharacterSetID   aDestCharset,
                             zlsStmt           * aStmt,
                             stlErrorStack     * aErrorStack )
{
    stlInt32 i;

    (void)aSourceCharset;
    (void)aDestCharset;

    for( i = 0; i < ZLCD_NAME_COUNT; i++ )
    {
        // An empty name leaves the field alone, so it keeps its NULL or earlier text and does not
        // become an empty string.
        if( aNames[i][0] != '\0' )
        {
            STL_TRY( zlcdReplaceText( zlcdNameField( aRec, i ), aNames[i], stlStrlen( aNames[i] ) + 1,
                                      aErrorStack ) == STL_SUCCESS );
        }
    }

    zlcdSetLengths( aRec, aConciseType, aDisplaySize, aCharLength, aOctetLength, aStmt );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Each converted name gets room for every source byte becoming the
 * destination's longest character, so no name is cut.
 */
stlStatus zlcdCovnertIRD( zldDescRec        * aRec,
                          stlChar          ** aNames,
                          stlInt16            aConciseType,
                          stlInt64            aDisplaySize,
                          stlInt64            aCharLength,
                          stlInt64            aOctetLength,
                          dtlCharacterSetID   aSourceCharset,
                          dtlCharacterSetID   aDestCharset,
                          zlsStmt           * aStmt,
                          stlErrorStack     * aErrorStack )
{
    // Owned by this function until it is stored in the record.
    stlChar  * sCopy = NULL;
    stlInt64   sLength;
    stlInt64   sSize;
    stlInt64   sOffset;
    stlInt64   sTotal;
    stlChar ** sField;
    stlInt32   i;

    for( i = 0; i < ZLCD_NAME_COUNT; i++ )
    {
        if( aNames[i][0] == '\0' )
        {
            continue;
        }

        sLength = stlStrlen( aNames[i] );
        // For a name of 10 bytes and a destination whose longest character takes 4 bytes, this
        // gives 10 * 4 + 1 = 41, the last byte being for the terminator.
        sSize = sLength * dtlGetMbMaxLength( aDestCharset ) + 1;
        STL_TRY( stlAllocHeap( (void **)&sCopy, sSize, aErrorStack ) == STL_SUCCESS );
        stlMemset( sCopy, 0, sSize );

        sOffset = 0;
        sTotal = 0;
        // The converter is offered sSize - 1 bytes, which keeps the terminator's byte out of its
        // reach.
        if( dtlMbConversion( aSourceCharset, aDestCharset, aNames[i], sLength, sCopy, sSize - 1,
                             &sOffset, &sTotal, aErrorStack ) != STL_SUCCESS )
        {
            // The failure path at the end frees nothing, so the buffer has to be given back here
            // before jumping there.
            stlFreeHeap( sCopy );
            STL_TRY( STL_FALSE );
        }
        // sTotal is the converter's figure and not bounded here, so the minimum keeps the write
        // inside the buffer: with sSize 41 the highest index used is 40.
        sCopy[STL_MIN( sTotal, sSize - 1 )] = '\0';

        sField = zlcdNameField( aRec, i );
        // The old name goes only after the conversion has succeeded; a failed one leaves the field
        // with its previous text.
        if( *sField != NULL )
        {
            stlFreeHeap( *sField );
        }
        *sField = sCopy;
        // The record owns the buffer from here on; clearing the pointer keeps the next round from
        // touching it.
        sCopy = NULL;
    }

    zlcdSetLengths( aRec, aConciseType, aDisplaySize, aCharLength, aOctetLength, aStmt );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Fills record aRec from one DescribeCol result's fields. */
typedef struct zlcdColumn
{
    // Positions 0 to 6 are the names in the order of zlcdNameField, 7 is the literal prefix and 8
    // the suffix.
    stlChar  mTexts[CML_DESCRIBE_TEXT_COUNT][CML_DESCRIBE_TEXT_BUFFER_SIZE];
    // The server's type code, converted to dtlDataType before it is mapped to an SQL type.
    stlInt32 mDataType;
    stlInt16 mIntervalCode;
    stlInt16 mRadix;
    // Goes to mDatetimeIntervalPrecision, not to mPrecision.
    stlInt16 mLeadingPrecision;
    stlInt64 mDisplaySize;
    stlInt32 mUnit;
    stlInt64 mCharLength;
    stlInt64 mOctetLength;
    stlInt32 mPrecision;
    // Besides the scale itself, it supplies mPrecision for intervals that have seconds.
    stlInt32 mScale;
    // In order: nullable, unnamed, case sensitive, unsigned, fixed precision and scale, updatable,
    // auto unique, row version, searchable.
    stlBool  mFlags[CML_DESCRIBE_FLAG_COUNT];
} zlcdColumn;

// Reads the next result of the message into aColumn. The argument order is what gives each index
// of mTexts and mFlags its meaning, so a change here must be matched in zlcdNameField and
// zlcdFillRecord.
static stlStatus zlcdReadColumn( cmlHandle * aHandle, zlcdColumn * aColumn, stlErrorStack * aErrorStack )
{
    stlBool sSkipped = STL_FALSE;

    return cmlReadDescribeColResult( aHandle, &sSkipped,
                                     aColumn->mTexts[0], aColumn->mTexts[1], aColumn->mTexts[2],
                                     aColumn->mTexts[3], aColumn->mTexts[4], aColumn->mTexts[5],
                                     aColumn->mTexts[6], aColumn->mTexts[7], aColumn->mTexts[8],
                                     &aColumn->mDataType, &aColumn->mIntervalCode, &aColumn->mRadix,
                                     &aColumn->mLeadingPrecision, &aColumn->mDisplaySize, &aColumn->mUnit,
                                     &aColumn->mCharLength, &aColumn->mOctetLength, &aColumn->mPrecision,
                                     &aColumn->mScale,
                                     &aColumn->mFlags[0], &aColumn->mFlags[1], &aColumn->mFlags[2],
                                     &aColumn->mFlags[3], &aColumn->mFlags[4], &aColumn->mFlags[5],
                                     &aColumn->mFlags[6], &aColumn->mFlags[7], &aColumn->mFlags[8],
                                     aErrorStack );
}

// Turns one result into a complete IRD record. The SQL type comes first because the type names,
// the lengths and the precision are all chosen by it. On failure the record may be left partly
// updated. The texts in aColumn are copied, so the caller can reuse the buffer for the next
// column.
static stlStatus zlcdFillRecord( zlsStmt           * aStmt,
                                 zldDescRec        * aRec,
                                 zlcdColumn        * aColumn,
                                 zlcdTakeOverFunc    aTakeOver,
                                 dtlCharacterSetID   aSourceCharset,
                                 dtlCharacterSetID   aDestCharset,
                                 stlErrorStack     * aErrorStack )
{
    stlChar * sNames[ZLCD_NAME_COUNT];
    stlInt16  sType = 0;
    stlInt16  sConcise = 0;
    stlInt16  sCode = 0;
    stlInt32  i;

    // Scale and interval code are passed along with the server's type because the type code alone
    // does not settle the SQL type.
    STL_TRY( zldDescGetSqlType( (dtlDataType)aColumn->mDataType, aColumn->mScale, aColumn->mIntervalCode,
                                &sType, &sConcise, &sCode, aErrorStack ) == STL_SUCCESS );

    aRec->mType = sType;
    aRec->mConciseType = sConcise;
    aRec->mDatetimeIntervalCode = sCode;

    STL_TRY( zlcdDescGetConsiceTypeName( (dtlDataType)aColumn->mDataType, sConcise, &aRec->mTypeName,
                                         aErrorStack ) == STL_SUCCESS );
    // A second call, not a shared pointer: each field needs its own heap copy, since each is freed
    // on its own when replaced.
    STL_TRY( zlcdDescGetConsiceTypeName( (dtlDataType)aColumn->mDataType, sConcise, &aRec->mLocalTypeName,
                                         aErrorStack ) == STL_SUCCESS );

    aRec->mDatetimeIntervalPrecision = aColumn->mLeadingPrecision;

    for( i = 0; i < ZLCD_NAME_COUNT; i++ )
    {
        // These point into aColumn, so the take-over routine has to copy or convert whatever it
        // keeps.
        sNames[i] = aColumn->mTexts[i];
    }
    STL_TRY( aTakeOver( aRec, sNames, sConcise, aColumn->mDisplaySize, aColumn->mCharLength,
                        aColumn->mOctetLength, aSourceCharset, aDestCharset, aStmt, aErrorStack ) == STL_SUCCESS );

    // Each flag is compared with 1 and stored as a plain 1 or 0, so another nonzero value would
    // count as false.
    aRec->mNullable = ( aColumn->mFlags[0] == 1 ) ? 1 : 0;
    aRec->mUnnamed = ( aColumn->mFlags[1] == 1 ) ? 1 : 0;
    aRec->mCaseSensitive = ( aColumn->mFlags[2] == 1 ) ? 1 : 0;
    aRec->mUnsigned = ( aColumn->mFlags[3] == 1 ) ? 1 : 0;
    aRec->mFixedPrecScale = ( aColumn->mFlags[4] == 1 ) ? 1 : 0;
    aRec->mUpdatable = ( aColumn->mFlags[5] == 1 ) ? 1 : 0;
    aRec->mAutoUniqueValue = ( aColumn->mFlags[6] == 1 ) ? 1 : 0;
    aRec->mRowver = ( aColumn->mFlags[7] == 1 ) ? 1 : 0;
    // Unlike the flags above, this field holds one of two codes, 3 or 2, and is not 0 when the
    // flag is off.
    aRec->mSearchable = ( aColumn->mFlags[8] == 1 ) ? 3 : 2;

    // Must come before the switch, which overrides the radix for a NUMBER reported as SQL_FLOAT.
    aRec->mNumPrecRadix = aColumn->mRadix;

    // The native number types have a fixed decimal precision by type, so the server's value is not
    // used for them. Other types take the server's value, cut to 16 bits.
    switch( sConcise )
    {
        case SQL_INTEGER:  aRec->mPrecision = 10; break;
        case SQL_SMALLINT: aRec->mPrecision = 5; break;
        case SQL_REAL:     aRec->mPrecision = 7; break;
        case SQL_DOUBLE:   aRec->mPrecision = 15; break;
        case SQL_TINYINT:  aRec->mPrecision = 1; break;
        case SQL_BIGINT:   aRec->mPrecision = 19; break;
        case SQL_FLOAT:
            if( aColumn->mDataType == DTL_TYPE_NUMBER )
            {
                // Precision and radix belong together: 126 counts binary digits, so the radix the
                // server sent is replaced by 2.
                aRec->mPrecision = 126;
                aRec->mNumPrecRadix = 2;
            }
            else
            {
                aRec->mPrecision = (stlInt16)aColumn->mPrecision;
            }
            break;
        default:
            aRec->mPrecision = (stlInt16)aColumn->mPrecision;
            break;
    }

    /*
     * As ODBC defines an interval's SQL_DESC_PRECISION: its fractional
     * seconds precision, 0 without seconds, whatever the server sent as
     * precision; the leading precision is SQL_DESC_DATETIME_INTERVAL_PRECISION.
     */
    if( ( sConcise >= SQL_INTERVAL_YEAR ) && ( sConcise <= SQL_INTERVAL_MINUTE_TO_SECOND ) )
    {
        // Runs after the switch because it replaces what the default branch stored. With a scale
        // of 6, DAY TO SECOND gets precision 6, while DAY TO HOUR gets 0.
        aRec->mPrecision = ( ( sConcise == SQL_INTERVAL_SECOND ) ||
                             ( sConcise == SQL_INTERVAL_DAY_TO_SECOND ) ||
                             ( sConcise == SQL_INTERVAL_HOUR_TO_SECOND ) ||
                             ( sConcise == SQL_INTERVAL_MINUTE_TO_SECOND ) ) ? (stlInt16)aColumn->mScale : 0;
    }

    aRec->mScale = (stlInt16)aColumn->mScale;
    aRec->mCharLengthUnits = aColumn->mUnit;

    // As with the names, an empty prefix or suffix leaves the field as it was.
    if( aColumn->mTexts[ZLCD_TEXT_PREFIX][0] != '\0' )
    {
        STL_TRY( zlcdReplaceText( &aRec->mLiteralPrefix, aColumn->mTexts[ZLCD_TEXT_PREFIX],
                                  stlStrlen( aColumn->mTexts[ZLCD_TEXT_PREFIX] ) + 1, aErrorStack ) == STL_SUCCESS );
    }
    if( aColumn->mTexts[ZLCD_TEXT_SUFFIX][0] != '\0' )
    {
        STL_TRY( zlcdReplaceText( &aRec->mLiteralSuffix, aColumn->mTexts[ZLCD_TEXT_SUFFIX],
                                  stlStrlen( aColumn->mTexts[ZLCD_TEXT_SUFFIX] ) + 1, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* One message of DescribeCol commands and its results; what is not read on a failure is read and dropped. */
static stlStatus zlcdExchange( zlcDbc            * aDbc,
                               zlsStmt           * aStmt,
                               zlcdTakeOverFunc    aTakeOver,
                               dtlCharacterSetID   aSourceCharset,
                               dtlCharacterSetID   aDestCharset,
                               stlErrorStack     * aErrorStack )
{
    cmlHandle     * sHandle = &aDbc->mCmlHandle;
    stlInt32        sCount = aStmt->mIrd.mCount;
    stlInt32        sRead = 0;
    stlBool         sSent = STL_FALSE;
    zlcdColumn    * sColumn = NULL;
    zldDescRec    * sRec;
    stlErrorStack   sIgnored;
    stlInt32        k;

    // One buffer serves all columns. It comes from the statement's region memory and is not freed
    // here, so each repeated exchange takes another.
    STL_TRY( stlAllocRegionMem( &aStmt->mRegionMem, STL_SIZEOF( zlcdColumn ), (void **)&sColumn,
                                aErrorStack ) == STL_SUCCESS );

    for( k = 1; k <= sCount; k++ )
    {
        // The first command carries the head mark and the last the tail mark. Three columns give
        // HEAD, 0, TAIL; a single column gets both marks in one command.
        STL_TRY( cmlWriteDescribeColCommand( sHandle,
                                             (stlInt8)( ( ( k == 1 ) ? CML_CONTROL_HEAD : 0 ) |
                                                        ( ( k == sCount ) ? CML_CONTROL_TAIL : 0 ) ),
                                             aStmt->mStmtId,
                                             k,
                                             aErrorStack ) == STL_SUCCESS );
    }
    STL_TRY( zlccSendMessage( aDbc, aErrorStack ) == STL_SUCCESS );
    // From here the server owes sCount results; a failure before this point has nothing to read
    // back.
    sSent = STL_TRUE;

    // Results carry no column number that is checked here; they are matched by position, so the
    // ring must hold its records in column order and at least sCount of them.
    sRec = (zldDescRec *)zllRingGetFirst( &aStmt->mIrd.mRecRing );
    for( k = 1; k <= sCount; k++ )
    {
        // Cleared for each column so that nothing of the previous one can show through.
        stlMemset( sColumn, 0, STL_SIZEOF( zlcdColumn ) );
        // Set before the read, so a result whose read fails counts as consumed and is not read
        // again below.
        sRead = k;
        STL_TRY( zlcdReadColumn( sHandle, sColumn, aErrorStack ) == STL_SUCCESS );
        STL_TRY( zlcdFillRecord( aStmt, sRec, sColumn, aTakeOver, aSourceCharset, aDestCharset,
                                 aErrorStack ) == STL_SUCCESS );
        sRec = (zldDescRec *)zllRingGetNext( &aStmt->mIrd.mRecRing, sRec );
    }

    return STL_SUCCESS;

    STL_FINISH;

    if( sSent == STL_TRUE )
    {
        // A separate stack keeps errors met while dropping results out of the caller's, which
        // holds the real cause.
        STL_INIT_ERROR_STACK( &sIgnored );
        // Leaves the connection ready for the next message. If filling column 2 of 5 fails, sRead
        // is 2 and the results 3, 4 and 5 are read and dropped.
        for( k = sRead + 1; k <= sCount; k++ )
        {
            STL_IGNORE( zlcdReadColumn( sHandle, sColumn, &sIgnored ) );
        }
    }

    return STL_FAILURE;
}

// Runs the exchange until it succeeds or a repeat is ruled out. A repeat starts again at column 1,
// which is harmless because describing changes nothing on the server and each text is replaced,
// not appended.
stlStatus zlcdDescBuildResult( zlcDbc * aDbc, zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    zlcdTakeOverFunc  sTakeOver = zlcdNonConvertIRD;
    dtlCharacterSetID sSource = aDbc->mDbCharset;
    dtlCharacterSetID sDest = aDbc->mClientCharset;
    stlInt32          sFailovers = 0;

    if( aDbc->mClientCharset != aDbc->mDbCharset )
    {
        sTakeOver = zlcdCovnertIRD;
        // The conversion works with the identifiers the two function vectors report for the
        // statement, which replace the connection's own values set above.
        sSource = aDbc->mDbFuncVector.mGetCharSetIDFunc( aStmt );
        sDest = aDbc->mClientFuncVector.mGetCharSetIDFunc( aStmt );
    }

    // Without columns there is nothing to describe: no message is sent and the call succeeds.
    STL_TRY_THROW( aStmt->mIrd.mCount > 0, RAMP_SUCCESS );

    while( zlcdExchange( aDbc, aStmt, sTakeOver, sSource, sDest, aErrorStack ) != STL_SUCCESS )
    {
        // The counter lives outside the loop so that it carries over from one failure to the next.
        // Any answer but STL_TRUE ends the call with the exchange's error.
        STL_TRY( zlcRetryAfterFailover( aDbc, &sFailovers, aErrorStack ) == STL_TRUE );

        // The reconnected session no longer has the application's transaction, so the call must
        // report the rollback even though the description could be asked for again.
        if( aDbc->mTransactionLost == STL_TRUE )
        {
            zlxPushFailoverError( aDbc, ZLE_ERRCODE_TRANSACTION_ROLLBACK, ZLX_FAILOVER_ROLLED_BACK, aErrorStack );
            STL_TRY( STL_FALSE );
        }
        // In ODBC's state table S2 and S3 are the prepared states, without and with a result set.
        // In any other state the repeat is given up and a sequence error tells the application
        // that the session was reconnected.
        if( ( aStmt->mStmtState != ZLS_STATE_S2 ) && ( aStmt->mStmtState != ZLS_STATE_S3 ) )
        {
            zlxPushFailoverError( aDbc, ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR, ZLX_FAILOVER_RECONNECTED, aErrorStack );
            STL_TRY( STL_FALSE );
        }
    }

    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
