/*
 * zldDesc.cpp: descriptor headers and records: the record list, field
 * reads and writes with their checks, the consistency check, and filling
 * records from C types, SQL types and server data types.
 */
#include <zlDef.h>
#include <zld.h>
#include <zlv.h>
#include <zls.h>
#include <zlcd.h>

#if defined( __SANITIZE_ADDRESS__ )
#include <sanitizer/asan_interface.h>
#endif

#define ZLD_DETAIL_READ_ONLY_FIELD \
    "The FieldIdentifier argument was a read-only, ODBC-defined field."
#define ZLD_DETAIL_FIELD_NOT_FOR_TYPE \
    "The FieldIdentifier argument was invalid for the DescriptorHandle argument."
#define ZLD_DETAIL_UNKNOWN_FIELD \
    "The value specified for the FieldIdentifier argument was not an ODBC-defined field and was not an implementation-defined value. "
// This text and the next one go out under the same error code, so only the wording tells an
// application whether its type is unknown or whether known fields disagree with each other.
#define ZLD_DETAIL_TYPE_NOT_VALID \
    "The Type field, or any other field associated with the SQL_DESC_TYPE field in the descriptor, was not valid or consistent."
#define ZLD_DETAIL_NOT_CONSISTENT \
    "Descriptor information checked during a consistency check was not consistent."
#define ZLD_DETAIL_INVALID_VALUE \
    "Given the specified Attribute value, an invalid value was specified in ValuePtr."
#define ZLD_DETAIL_PRECISION_OR_SCALE \
    "The value specified for the argument ColumnSize or DecimalDigits was outside the range of values supported by the data source for a column of the SQL data type specified by the ParameterType argument."
#define ZLD_DETAIL_PARAMETER_TYPE_NOT_SUPPORTED \
    "The value specified for the argument ParameterType was a valid ODBC SQL data type identifier for the version of ODBC supported by the driver but was not supported by the driver or data source."

/*
 * The field table: where a field may be set, and what a set does besides
 * storing the value.
 */
#define ZLD_EFFECT_RESETS  0x1   /* both conversion slots back to their placeholders */
// The bit alone does not mark a record: zldDescSetField also asks for an IPD, so setting the same
// field on an ARD or APD leaves mChanged as it was.
#define ZLD_EFFECT_MARKS   0x2   /* an IPD record's type was changed */
// Of the record fields that can be set, only SQL_DESC_OCTET_LENGTH_PTR, SQL_DESC_INDICATOR_PTR and
// SQL_DESC_DATA_PTR lack this bit. An application therefore has to set the data pointer after the
// type, length, precision and name, or the later set clears it again.
#define ZLD_EFFECT_UNBINDS 0x4   /* the data pointer is cleared */

// One row of rules for one field identifier. The row says whether the field belongs to the
// descriptor or to a record, whether its value is text, who may set it, and what zldDescSetField
// does after storing it. A new field needs a row here as well as a case in the get and set
// switches, because a field without a row counts as unknown.
typedef struct zldField
{
    // The key zldFindField searches by. Each identifier is listed once, so the first match is the
    // only one.
    SQLSMALLINT mId;
    stlBool     mIsHeader;
    stlBool     mIsText;
    // Holds one of the ZLD_SET_ classes. ZLD_SET_NO and ZLD_SET_READ_ONLY are kept apart so that a
    // caller can tell a field that is wrong for this descriptor from one that cannot be set on
    // either kind.
    stlInt8     mSetOnApp;    /* ARD and APD */
    stlInt8     mSetOnIpd;
    // A combination of ZLD_EFFECT_ bits, or 0 when a set only stores the value. zldDescSetField
    // applies them after the store. The header fields it handles return before that point, so bits
    // on their rows would have no effect.
    stlInt8     mEffects;
} zldField;

// The rows need no particular order, since the search compares identifiers one by one. The three
// fields that together name a type (SQL_DESC_TYPE, SQL_DESC_CONCISE_TYPE and
// SQL_DESC_DATETIME_INTERVAL_CODE) carry all three effects: a conversion chosen for the old type
// no longer fits, an IPD record has changed, and the old binding is dropped.
static const zldField gZldFields[] =
{
    { SQL_DESC_ARRAY_SIZE,                  STL_TRUE,  STL_FALSE, ZLD_SET_YES,       ZLD_SET_NO,        0 },
    { SQL_DESC_ARRAY_STATUS_PTR,            STL_TRUE,  STL_FALSE, ZLD_SET_YES,       ZLD_SET_YES,       0 },
    { SQL_DESC_BIND_OFFSET_PTR,             STL_TRUE,  STL_FALSE, ZLD_SET_YES,       ZLD_SET_NO,        0 },
    { SQL_DESC_BIND_TYPE,                   STL_TRUE,  STL_FALSE, ZLD_SET_YES,       ZLD_SET_NO,        0 },
    { SQL_DESC_ROWS_PROCESSED_PTR,          STL_TRUE,  STL_FALSE, ZLD_SET_NO,        ZLD_SET_YES,       0 },
    { SQL_DESC_COUNT,                       STL_TRUE,  STL_FALSE, ZLD_SET_YES,       ZLD_SET_YES,       0 },
    { SQL_DESC_ALLOC_TYPE,                  STL_TRUE,  STL_FALSE, ZLD_SET_READ_ONLY, ZLD_SET_READ_ONLY, 0 },
    { SQL_DESC_CONCISE_TYPE,                STL_FALSE, STL_FALSE, ZLD_SET_YES,       ZLD_SET_YES,
      ZLD_EFFECT_RESETS | ZLD_EFFECT_MARKS | ZLD_EFFECT_UNBINDS },
    { SQL_DESC_DISPLAY_SIZE,                STL_FALSE, STL_FALSE, ZLD_SET_READ_ONLY, ZLD_SET_READ_ONLY, 0 },
    { SQL_DESC_UNSIGNED,                    STL_FALSE, STL_FALSE, ZLD_SET_READ_ONLY, ZLD_SET_READ_ONLY, 0 },
    { SQL_DESC_FIXED_PREC_SCALE,            STL_FALSE, STL_FALSE, ZLD_SET_READ_ONLY, ZLD_SET_READ_ONLY, 0 },
    { SQL_DESC_UPDATABLE,                   STL_FALSE, STL_FALSE, ZLD_SET_READ_ONLY, ZLD_SET_READ_ONLY, 0 },
    { SQL_DESC_AUTO_UNIQUE_VALUE,           STL_FALSE, STL_FALSE, ZLD_SET_READ_ONLY, ZLD_SET_READ_ONLY, 0 },
    { SQL_DESC_CASE_SENSITIVE,              STL_FALSE, STL_FALSE, ZLD_SET_READ_ONLY, ZLD_SET_READ_ONLY, 0 },
    { SQL_DESC_SEARCHABLE,                  STL_FALSE, STL_FALSE, ZLD_SET_READ_ONLY, ZLD_SET_READ_ONLY, 0 },
    { SQL_DESC_TYPE_NAME,                   STL_FALSE, STL_TRUE,  ZLD_SET_READ_ONLY, ZLD_SET_READ_ONLY, 0 },
    { SQL_DESC_TABLE_NAME,                  STL_FALSE, STL_TRUE,  ZLD_SET_READ_ONLY, ZLD_SET_READ_ONLY, 0 },
    { SQL_DESC_SCHEMA_NAME,                 STL_FALSE, STL_TRUE,  ZLD_SET_READ_ONLY, ZLD_SET_READ_ONLY, 0 },
    { SQL_DESC_CATALOG_NAME,                STL_FALSE, STL_TRUE,  ZLD_SET_READ_ONLY, ZLD_SET_READ_ONLY, 0 },
    { SQL_DESC_LABEL,                       STL_FALSE, STL_TRUE,  ZLD_SET_READ_ONLY, ZLD_SET_READ_ONLY, 0 },
    { SQL_DESC_BASE_COLUMN_NAME,            STL_FALSE, STL_TRUE,  ZLD_SET_READ_ONLY, ZLD_SET_READ_ONLY, 0 },
    { SQL_DESC_BASE_TABLE_NAME,             STL_FALSE, STL_TRUE,  ZLD_SET_READ_ONLY, ZLD_SET_READ_ONLY, 0 },
    { SQL_DESC_DATETIME_INTERVAL_PRECISION, STL_FALSE, STL_FALSE, ZLD_SET_YES,       ZLD_SET_YES,
      ZLD_EFFECT_MARKS | ZLD_EFFECT_UNBINDS },
    { SQL_DESC_LITERAL_PREFIX,              STL_FALSE, STL_TRUE,  ZLD_SET_READ_ONLY, ZLD_SET_READ_ONLY, 0 },
    { SQL_DESC_LITERAL_SUFFIX,              STL_FALSE, STL_TRUE,  ZLD_SET_READ_ONLY, ZLD_SET_READ_ONLY, 0 },
    { SQL_DESC_LOCAL_TYPE_NAME,             STL_FALSE, STL_TRUE,  ZLD_SET_READ_ONLY, ZLD_SET_READ_ONLY, 0 },
    { SQL_DESC_NUM_PREC_RADIX,              STL_FALSE, STL_FALSE, ZLD_SET_YES,       ZLD_SET_YES,
      ZLD_EFFECT_UNBINDS },
    { SQL_DESC_PARAMETER_TYPE,              STL_FALSE, STL_FALSE, ZLD_SET_NO,        ZLD_SET_YES,
      ZLD_EFFECT_MARKS | ZLD_EFFECT_UNBINDS },
    { SQL_DESC_ROWVER,                      STL_FALSE, STL_FALSE, ZLD_SET_READ_ONLY, ZLD_SET_READ_ONLY, 0 },
    { SQL_DESC_TYPE,                        STL_FALSE, STL_FALSE, ZLD_SET_YES,       ZLD_SET_YES,
      ZLD_EFFECT_RESETS | ZLD_EFFECT_MARKS | ZLD_EFFECT_UNBINDS },
    { SQL_DESC_LENGTH,                      STL_FALSE, STL_FALSE, ZLD_SET_YES,       ZLD_SET_YES,
      ZLD_EFFECT_UNBINDS },
    { SQL_DESC_OCTET_LENGTH_PTR,            STL_FALSE, STL_FALSE, ZLD_SET_YES,       ZLD_SET_NO,        0 },
    { SQL_DESC_PRECISION,                   STL_FALSE, STL_FALSE, ZLD_SET_YES,       ZLD_SET_YES,
      ZLD_EFFECT_MARKS | ZLD_EFFECT_UNBINDS },
    { SQL_DESC_SCALE,                       STL_FALSE, STL_FALSE, ZLD_SET_YES,       ZLD_SET_YES,
      ZLD_EFFECT_MARKS | ZLD_EFFECT_UNBINDS },
    { SQL_DESC_DATETIME_INTERVAL_CODE,      STL_FALSE, STL_FALSE, ZLD_SET_YES,       ZLD_SET_YES,
      ZLD_EFFECT_RESETS | ZLD_EFFECT_MARKS | ZLD_EFFECT_UNBINDS },
    { SQL_DESC_NULLABLE,                    STL_FALSE, STL_FALSE, ZLD_SET_READ_ONLY, ZLD_SET_READ_ONLY, 0 },
    { SQL_DESC_INDICATOR_PTR,               STL_FALSE, STL_FALSE, ZLD_SET_YES,       ZLD_SET_NO,        0 },
    { SQL_DESC_DATA_PTR,                    STL_FALSE, STL_FALSE, ZLD_SET_YES,       ZLD_SET_YES,       0 },
    { SQL_DESC_NAME,                        STL_FALSE, STL_TRUE,  ZLD_SET_NO,        ZLD_SET_YES,
      ZLD_EFFECT_UNBINDS },
    { SQL_DESC_UNNAMED,                     STL_FALSE, STL_FALSE, ZLD_SET_YES,       ZLD_SET_YES,
      ZLD_EFFECT_UNBINDS },
    { SQL_DESC_OCTET_LENGTH,                STL_FALSE, STL_FALSE, ZLD_SET_YES,       ZLD_SET_YES,
      ZLD_EFFECT_UNBINDS },
    { SQL_DESC_CHAR_LENGTH_UNITS,           STL_FALSE, STL_FALSE, ZLD_SET_NO,        ZLD_SET_YES,
      ZLD_EFFECT_UNBINDS }
};

// Searches the table from the start and returns a pointer into it, so the result is constant data
// that nobody frees. NULL means the identifier is not one the driver keeps; callers must test for
// it before reading the row.
static const zldField * zldFindField( SQLSMALLINT aFieldIdentifier )
{
    for( const zldField & sField : gZldFields )
    {
        if( sField.mId == aFieldIdentifier )
        {
            return &sField;
        }
    }

    return NULL;
}

// An unknown identifier gives STL_FALSE, the same answer as a known field that is not text, so
// this cannot be used to find out whether a field exists.
stlBool zldDescIsTextField( SQLSMALLINT aFieldIdentifier )
{
    const zldField * sField = zldFindField( aFieldIdentifier );

    return ( ( sField != NULL ) && ( sField->mIsText == STL_TRUE ) ) ? STL_TRUE : STL_FALSE;
}

// As with the text test, an unknown identifier gives STL_FALSE and looks like a record field.
// zldDescGetSetClass is the function that reports whether the identifier is known.
stlBool zldDescIsHeaderField( SQLSMALLINT aFieldIdentifier )
{
    const zldField * sField = zldFindField( aFieldIdentifier );

    return ( ( sField != NULL ) && ( sField->mIsHeader == STL_TRUE ) ) ? STL_TRUE : STL_FALSE;
}

/* Where a field may be set on a descriptor of this type. */
stlInt8 zldDescGetSetClass( zldDesc * aDesc, SQLSMALLINT aFieldIdentifier, stlBool * aIsKnown )
{
    const zldField * sField = zldFindField( aFieldIdentifier );

    *aIsKnown = ( sField != NULL ) ? STL_TRUE : STL_FALSE;
    // An unknown field gives the same class as a known field that may not be set here, so the
    // caller has to look at aIsKnown first to choose between the two errors.
    if( sField == NULL )
    {
        return ZLD_SET_NO;
    }

    // Only an IPD reads its own column. Every other descriptor type, the IRD included, gets the
    // class meant for application descriptors.
    return ( aDesc->mDescType == ZLD_DESC_TYPE_IPD ) ? sField->mSetOnIpd : sField->mSetOnApp;
}

/*
 * Record list
 */
void zldDescInit( zlsStmt * aStmt, zldDesc * aDesc, stlInt16 aDescType )
{
    // Clearing comes first because it wipes the two ring heads as well; they are set up right
    // after it. For the same reason this must not run on a descriptor that still holds records,
    // since both lists would be lost without being freed.
    stlMemset( aDesc, 0, STL_SIZEOF( zldDesc ) );

    // Both rings link records through the same mLink member, so a record can be on only one of
    // them at a time: in use on mRecRing, or emptied on mSpareRing. Moving it means unlinking it
    // from one before adding it to the other.
    zllRingInit( &aDesc->mRecRing, STL_OFFSETOF( zldDescRec, mLink ) );
    zllRingInit( &aDesc->mSpareRing, STL_OFFSETOF( zldDescRec, mLink ) );
    // The statement is kept because the records' put-data buffers and their long and output values
    // come from its dynamic memory, and freeing a record has to return them there.
    aDesc->mStmt = aStmt;
    aDesc->mDescType = aDescType;
    aDesc->mAllocType = SQL_DESC_ALLOC_AUTO;
    // One row and column-wise binding are the ODBC defaults, so an application that never touches
    // the header gets plain single-row binding.
    aDesc->mArraySize = 1;
    aDesc->mBindType = SQL_BIND_BY_COLUMN;
    // mCount must equal the number of records on mRecRing. zldDescAppendRec and zldDescFreeRec are
    // the places that change both together; the position checks and the growing and shrinking
    // loops rely on it.
    aDesc->mCount = 0;
    aDesc->mPutDataRowCount = 0;
    aDesc->mHandleType = ZLL_HANDLE_TYPE_DESC;
}

// Puts placeholders in both slots so that a conversion picked for an earlier type cannot be used
// after the type changes. Each path that changes a record's type calls this, and a new path must
// do the same.
void zldDescResetConversions( zldDescRec * aRec )
{
    aRec->mSqlToCFunc = zlvInvalidSqlToC;
    aRec->mCToSqlFunc = zlvInvalidCtoSql;
}

/*
 * Under AddressSanitizer a spare record is poisoned but for its ring link
 * and its region, so that a stale pointer into an emptied record is still
 * caught as one into a freed record would be.
 */
static void zldDescPoisonSpare( zldDescRec * aRec, stlBool aPoison )
{
#if defined( __SANITIZE_ADDRESS__ )
    // The poisoned ranges are worked out in bytes from the start of the record: from the end of
    // the link up to the region, then from the end of the region to the end of the record. The
    // link has to stay readable because the spare ring walks through it, and the region because it
    // keeps its first chunk for reuse.
    stlChar * sBase        = (stlChar *)aRec;
    stlSize   sAfterLink   = STL_OFFSETOF( zldDescRec, mLink ) + STL_SIZEOF( aRec->mLink );
    stlSize   sRegion      = STL_OFFSETOF( zldDescRec, mRegionMem );
    stlSize   sAfterRegion = sRegion + STL_SIZEOF( aRec->mRegionMem );

    // The first range is a subtraction of offsets. If the region were placed before the link, the
    // subtraction would wrap round to a huge size, so moving these members has to fail at compile
    // time.
    static_assert( offsetof( zldDescRec, mLink ) < offsetof( zldDescRec, mRegionMem ) );

    if( aPoison == STL_TRUE )
    {
        ASAN_POISON_MEMORY_REGION( sBase + sAfterLink, sRegion - sAfterLink );
        ASAN_POISON_MEMORY_REGION( sBase + sAfterRegion, STL_SIZEOF( zldDescRec ) - sAfterRegion );
    }
    else
    {
        // The whole record is opened at once. Unpoisoning bytes that were never poisoned does no
        // harm, so the two ranges need not be worked out again.
        ASAN_UNPOISON_MEMORY_REGION( sBase, STL_SIZEOF( zldDescRec ) );
    }
#else
    (void)aRec;
    (void)aPoison;
#endif
}

/*
 * An application that resets and binds its parameters before every
 * execution empties and refills the same records each time: an emptied
 * record keeps its allocation and its region's first chunk on the spare
 * ring and comes back as a new one would.
 */
static stlStatus zldDescAppendRec( zldDesc * aDesc, zldDescRec ** aRec, stlErrorStack * aErrorStack )
{
    // A spare record is taken before the heap is asked for one. In that path nothing can fail, so
    // a descriptor that is emptied and refilled to the same count allocates no new records.
    zldDescRec   * sRec = (zldDescRec *)zllRingGetFirst( &aDesc->mSpareRing );
    stlRegionMem   sRegionMem;
    stlBool        sAllocated = STL_FALSE;

    if( sRec != NULL )
    {
        zllRingUnlink( &aDesc->mSpareRing, sRec );
        // The poison must be lifted before the next lines, which write over the whole record;
        // under AddressSanitizer the clearing itself would otherwise be reported.
        zldDescPoisonSpare( sRec, STL_FALSE );
        // The region is the one member that survives reuse. It is copied out, the record is
        // cleared, and it is copied back to the same address. Any other heap pointer still in the
        // record would be lost here, which is why zldDescFreeRec releases them all before it puts
        // a record on the spare ring.
        sRegionMem = sRec->mRegionMem;
        stlMemset( sRec, 0, STL_SIZEOF( zldDescRec ) );
        sRec->mRegionMem = sRegionMem;
    }
    else
    {
        STL_TRY( stlAllocHeap( (void **)&sRec, STL_SIZEOF( zldDescRec ), aErrorStack ) == STL_SUCCESS );
        // Set only once the record itself exists, so that when creating the region fails the exit
        // path frees the record, and when the heap allocation fails it frees nothing.
        sAllocated = STL_TRUE;
        stlMemset( sRec, 0, STL_SIZEOF( zldDescRec ) );

        STL_TRY( stlCreateRegionAllocator( &sRec->mRegionMem,
                                           ZLD_DESC_REC_REGION_CHUNK_SIZE,
                                           ZLD_DESC_REC_REGION_CHUNK_SIZE,
                                           aErrorStack ) == STL_SUCCESS );
    }

    // From here a new and a reused record are treated alike. Only members whose starting value is
    // not simply zero need to be listed, and both conversion slots must hold their placeholders
    // before the record can be seen on the list.
    zldDescResetConversions( sRec );
    sRec->mNullable = SQL_NULLABLE_UNKNOWN;
    sRec->mUpdatable = SQL_ATTR_READWRITE_UNKNOWN;
    sRec->mParameterType = 0;
    sRec->mCharLengthUnits = SQL_CLU_NONE;

    // The record joins the list and the count only after everything that can fail has succeeded,
    // so a failed append leaves the descriptor as it was.
    zllRingAddLast( &aDesc->mRecRing, sRec );
    aDesc->mCount++;

    *aRec = sRec;

    return STL_SUCCESS;

    STL_FINISH;

    if( sAllocated == STL_TRUE )
    {
        stlFreeHeap( sRec );
    }

    return STL_FAILURE;
}

// Takes the address of the text member so that it can clear it after the free. That makes a second
// call harmless and lets SQL_DESC_NAME be set repeatedly.
static void zldDescFreeText( stlChar ** aText )
{
    if( *aText != NULL )
    {
        stlFreeHeap( *aText );
        *aText = NULL;
    }
}

/*
 * Long input values live in the statement's dynamic memory, the others in
 * the record's region: what a value holds decides, not the record's type,
 * which a rebind changes before the next execution rebuilds the block.
 */
void zldDescFreeLongInValues( zlsStmt * aStmt, zldDescRec * aRec )
{
    zlcValueBlock * sBlock;
    stlInt64        i;

    // A record that has not been executed yet may have no value block, or a block without values;
    // both count as nothing to free.
    if( ( aRec->mInValueBlock != NULL ) && ( aRec->mInValueBlock->mBlock != NULL ) )
    {
        sBlock = aRec->mInValueBlock->mBlock;
        for( i = 0; ( sBlock->mValues != NULL ) && ( i < sBlock->mValueCount ); i++ )
        {
            // The type tested is the one stored with each value, not the one in the record.
            // Suppose a parameter was executed as LONGVARCHAR and then bound again as INTEGER: the
            // record says INTEGER, but the old block still holds values that came from the dynamic
            // memory and have to go back there.
            if( ( ( sBlock->mValues[i].mType == DTL_TYPE_LONGVARCHAR ) ||
                  ( sBlock->mValues[i].mType == DTL_TYPE_LONGVARBINARY ) ) &&
                ( sBlock->mValues[i].mValue != NULL ) )
            {
                STL_IGNORE( stlFreeDynamicMem( &aStmt->mDynamicMem, sBlock->mValues[i].mValue ) );
                // Clearing the pointer lets this run again on the same block, for instance from
                // zldDescFreeParamValues, without freeing a value twice.
                sBlock->mValues[i].mValue = NULL;
            }
        }
    }
}

// Frees what the input and output values took from the statement's dynamic memory, but neither the
// blocks themselves nor the values in the record's region. Long input values go first through
// zldDescFreeLongInValues; the output block follows only when it is a block of its own. When both
// pointers name one block, its other values belong to the region and must not be handed to the
// dynamic memory.
void zldDescFreeParamValues( zlsStmt * aStmt, zldDescRec * aRec )
{
    zlcValueBlock * sBlock;
    stlInt64        i;

    zldDescFreeLongInValues( aStmt, aRec );

    /* an output value's buffer is always the dynamic memory's, whatever type the server answered in */
    if( ( aRec->mOutValueBlock != NULL ) && ( aRec->mOutValueBlock != aRec->mInValueBlock ) &&
        ( aRec->mOutValueBlock->mBlock != NULL ) )
    {
        sBlock = aRec->mOutValueBlock->mBlock;
        for( i = 0; ( sBlock->mValues != NULL ) && ( i < sBlock->mValueCount ); i++ )
        {
            if( sBlock->mValues[i].mValue != NULL )
            {
                STL_IGNORE( stlFreeDynamicMem( &aStmt->mDynamicMem, sBlock->mValues[i].mValue ) );
                sBlock->mValues[i].mValue = NULL;
                // The size is cleared with the pointer, so a block that is used again does not
                // claim room in a buffer that is gone.
                sBlock->mValues[i].mBufferSize = 0;
            }
        }
    }
}

// Empties a record and moves it to the spare ring instead of freeing it. Everything outside its
// region is released first: texts to the heap, put-data buffers and parameter values to the
// statement's dynamic memory. The statement's dynamic memory must therefore still exist whenever a
// descriptor loses records.
static void zldDescFreeRec( zldDesc * aDesc, zldDescRec * aRec )
{
    stlDynamicAllocator * sDynamicMem = &aDesc->mStmt->mDynamicMem;
    stlInt64              i;

    zllRingUnlink( &aDesc->mRecRing, aRec );

    zldDescFreeText( &aRec->mBaseColumnName );
    zldDescFreeText( &aRec->mBaseTableName );
    zldDescFreeText( &aRec->mCatalogName );
    zldDescFreeText( &aRec->mLabel );
    zldDescFreeText( &aRec->mLiteralPrefix );
    zldDescFreeText( &aRec->mLiteralSuffix );
    zldDescFreeText( &aRec->mLocalTypeName );
    zldDescFreeText( &aRec->mName );
    zldDescFreeText( &aRec->mSchemaName );
    zldDescFreeText( &aRec->mTableName );
    zldDescFreeText( &aRec->mTypeName );

    // The pieces form an array with one pointer per row, and its length is kept in the descriptor
    // as mPutDataRowCount. The pieces have to be freed before the array that points to them, and
    // the row count must still be the one the array was made with. A NULL entry is a row that has
    // no piece.
    if( aRec->mPutDataPieces != NULL )
    {
        for( i = 0; i < aDesc->mPutDataRowCount; i++ )
        {
            if( aRec->mPutDataPieces[i] != NULL )
            {
                STL_IGNORE( stlFreeDynamicMem( sDynamicMem, aRec->mPutDataPieces[i] ) );
            }
        }
        STL_IGNORE( stlFreeDynamicMem( sDynamicMem, aRec->mPutDataPieces ) );
        aRec->mPutDataPieces = NULL;
    }
    if( aRec->mPutDataCapacities != NULL )
    {
        STL_IGNORE( stlFreeDynamicMem( sDynamicMem, aRec->mPutDataCapacities ) );
        aRec->mPutDataCapacities = NULL;
    }
    if( aRec->mPutDataLengths != NULL )
    {
        STL_IGNORE( stlFreeDynamicMem( sDynamicMem, aRec->mPutDataLengths ) );
        aRec->mPutDataLengths = NULL;
    }

    // This has to come before the region is cleared: values that live outside the region are found
    // through the blocks, and once the pointers are dropped nothing else leads to them.
    zldDescFreeParamValues( aDesc->mStmt, aRec );
    aRec->mInValueBlock = NULL;
    aRec->mOutValueBlock = NULL;

    STL_IGNORE( stlClearRegionMem( &aRec->mRegionMem ) );

    // The record is linked while it is still fully readable and poisoned afterwards. After that
    // only its link and region may be touched until zldDescPoisonSpare opens it again.
    zllRingAddLast( &aDesc->mSpareRing, aRec );
    zldDescPoisonSpare( aRec, STL_TRUE );
    aDesc->mCount--;
}

// Finds a record by walking the list, counting from 1 as ODBC numbers records; position 0 and
// anything beyond mCount fail before the walk. No error is pushed and aRec is left untouched, so
// the caller decides what a missing record means. The cost grows with the position.
stlStatus zldDescFindRec( zldDesc * aDesc, stlInt32 aPosition, zldDescRec ** aRec )
{
    zldDescRec * sRec;
    stlInt32     sPosition = 1;

    if( ( aPosition <= 0 ) || ( aPosition > aDesc->mCount ) )
    {
        return STL_FAILURE;
    }

    ZLL_RING_FOREACH( &aDesc->mRecRing, zldDescRec, sRec )
    {
        if( sPosition == aPosition )
        {
            *aRec = sRec;
            return STL_SUCCESS;
        }
        sPosition++;
    }

    return STL_FAILURE;
}

// Appends records until the list reaches aPosition and hands back the last one. With 2 records and
// position 5 it creates 3, 4 and 5 and returns 5; records 3 and 4 stay with their starting values.
// It is meant for positions beyond mCount: for one that already exists nothing is appended and
// aRec receives NULL, so callers compare with mCount first and use zldDescFindRec otherwise. When
// an append fails, the records added before it remain.
stlStatus zldDescAllocRec( zldDesc        * aDesc,
                           stlInt32         aPosition,
                           zldDescRec    ** aRec,
                           stlErrorStack  * aErrorStack )
{
    zldDescRec * sRec = NULL;

    while( aDesc->mCount < aPosition )
    {
        STL_TRY( zldDescAppendRec( aDesc, &sRec, aErrorStack ) == STL_SUCCESS );
    }

    if( aRec != NULL )
    {
        *aRec = sRec;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Brings the list to exactly aCount records. Growing goes through zldDescAllocRec with no record
// returned. Shrinking takes records off the end, so the ones that stay keep their numbers: going
// from 5 to 2 empties 5, then 4, then 3. An equal count changes nothing, and 0 empties the list.
stlStatus zldDescReallocRec( zldDesc * aDesc, stlInt32 aCount, stlErrorStack * aErrorStack )
{
    if( aDesc->mCount < aCount )
    {
        return zldDescAllocRec( aDesc, aCount, NULL, aErrorStack );
    }

    while( aDesc->mCount > aCount )
    {
        zldDescFreeRec( aDesc, (zldDescRec *)zllRingGetLast( &aDesc->mRecRing ) );
    }

    return STL_SUCCESS;
}

// Moves all records to the spare ring, so they keep their memory for the next binding; zldDescFini
// is what gives it back. It cannot fail and does not use the error stack, which is why zldDescFini
// may pass NULL.
stlStatus zldDescFreeRecs( zldDesc * aDesc, stlErrorStack * aErrorStack )
{
    zldDescRec * sRec;

    (void)aErrorStack;

    while( ( sRec = (zldDescRec *)zllRingGetFirst( &aDesc->mRecRing ) ) != NULL )
    {
        zldDescFreeRec( aDesc, sRec );
    }

    // The row count is cleared only after the loop, because zldDescFreeRec needs it to find each
    // record's put-data pieces. Clearing it earlier would leave the pieces allocated with nothing
    // pointing to them.
    aDesc->mPutDataRowCount = 0;

    return STL_SUCCESS;
}

// Ends the descriptor's use of memory. The records in use are first emptied onto the spare ring,
// so the loop below meets every record there is. It must run while the statement's dynamic memory
// is still alive, since emptying a record returns buffers to it.
void zldDescFini( zldDesc * aDesc )
{
    zldDescRec * sRec;

    STL_IGNORE( zldDescFreeRecs( aDesc, NULL ) );

    while( ( sRec = (zldDescRec *)zllRingGetFirst( &aDesc->mSpareRing ) ) != NULL )
    {
        zllRingUnlink( &aDesc->mSpareRing, sRec );
        // Unlinking needs only the link, which is never poisoned, but the record must be open
        // again before its memory goes back to the heap, so that the poison does not outlast the
        // record.
        zldDescPoisonSpare( sRec, STL_FALSE );
        STL_IGNORE( stlDestroyRegionAllocator( &sRec->mRegionMem ) );
        stlFreeHeap( sRec );
    }
}

/*
 * Getting and setting records
 */
stlStatus zldDescGetRec( zldDesc       * aDesc,
                         SQLSMALLINT     aRecNumber,
                         SQLCHAR       * aName,
                         SQLSMALLINT     aBufferLength,
                         SQLSMALLINT   * aStringLength,
                         SQLSMALLINT   * aType,
                         SQLSMALLINT   * aSubType,
                         SQLLEN        * aLength,
                         SQLSMALLINT   * aPrecision,
                         SQLSMALLINT   * aScale,
                         SQLSMALLINT   * aNullable,
                         stlErrorStack * aErrorStack )
{
    zldDescRec * sRec = NULL;

    (void)aErrorStack;

    // A number outside 1 to mCount fails here with nothing pushed on the error stack and none of
    // the output arguments written.
    STL_TRY( zldDescFindRec( aDesc, aRecNumber, &sRec ) == STL_SUCCESS );

    // Each output is optional, and NULL skips it. A NULL name or a buffer length of 0 or less
    // still lets the caller ask for the length alone.
    if( ( aName != NULL ) && ( aBufferLength > 0 ) )
    {
        stlStrncpy( (stlChar *)aName, ( sRec->mName == NULL ) ? "" : sRec->mName, aBufferLength );
    }
    // The length reported is that of the whole name, not of what fitted the buffer, so the caller
    // can see that it was cut. It is capped at 32767 because the argument is 16 bits wide and a
    // longer length would turn negative.
    if( aStringLength != NULL )
    {
        *aStringLength = ( sRec->mName == NULL ) ?
            0 : (SQLSMALLINT)STL_MIN( stlStrlen( sRec->mName ), STL_INT16_MAX );
    }
    if( aType != NULL )
    {
        *aType = sRec->mType;
    }
    // A subtype has meaning only for datetime and interval types. The stored code can be left from
    // an earlier type, as zldDescSetTargetType does not clear it for a character type, so 0 is
    // returned for the others.
    if( aSubType != NULL )
    {
        *aSubType = ( ( sRec->mType == SQL_DATETIME ) || ( sRec->mType == SQL_INTERVAL ) ) ?
            sRec->mDatetimeIntervalCode : 0;
    }
    if( aLength != NULL )
    {
        *aLength = sRec->mOctetLength;
    }
    if( aPrecision != NULL )
    {
        *aPrecision = sRec->mPrecision;
    }
    if( aScale != NULL )
    {
        *aScale = sRec->mScale;
    }
    if( aNullable != NULL )
    {
        *aNullable = sRec->mNullable;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Pushes the error and returns STL_FAILURE every time, so that a check can push and fail in one
// return statement.
static stlStatus zldPushTypeNotValid( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT,
                  ZLE_ERRCODE_INCONSISTENT_DESCRIPTOR_INFORMATION,
                  ZLD_DETAIL_TYPE_NOT_VALID,
                  aErrorStack );
    return STL_FAILURE;
}

static stlStatus zldPushNotConsistent( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT,
                  ZLE_ERRCODE_INCONSISTENT_DESCRIPTOR_INFORMATION,
                  ZLD_DETAIL_NOT_CONSISTENT,
                  aErrorStack );
    return STL_FAILURE;
}

stlStatus zldDescSetRec( zldDesc       * aDesc,
                         SQLSMALLINT     aRecNumber,
                         SQLSMALLINT     aType,
                         SQLSMALLINT     aSubType,
                         SQLLEN          aLength,
                         SQLSMALLINT     aPrecision,
                         SQLSMALLINT     aScale,
                         SQLPOINTER      aDataPtr,
                         SQLLEN        * aStringLength,
                         SQLLEN        * aIndicator,
                         stlErrorStack * aErrorStack )
{
    zldDescRec * sRec = NULL;
    stlInt16     sConciseType;

    if( aRecNumber > aDesc->mCount )
    {
        STL_TRY( zldDescAllocRec( aDesc, aRecNumber, &sRec, aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        STL_TRY( zldDescFindRec( aDesc, aRecNumber, &sRec ) == STL_SUCCESS );
        STL_TRY( zldDescCheckConsistency( aDesc, sRec, aErrorStack ) == STL_SUCCESS );
    }

    sRec->mType = aType;
    if( aType == SQL_DATETIME )
    {
        // ODBC numbers the datetime subtypes from 1, and the two kinds with a time zone follow the
        // timestamp as 4 and 5, which is what the + 2 admits. The concise type is 90 plus the
        // subtype: subtype 3, a timestamp, gives 93.
        STL_TRY_THROW( ( aSubType >= SQL_CODE_DATE ) && ( aSubType <= SQL_CODE_TIMESTAMP + 2 ),
                       RAMP_ERR_TYPE_NOT_VALID );
        sConciseType = 90 + aSubType;
    }
    else if( aType == SQL_INTERVAL )
    {
        // Interval subtypes run from 1 to 13 and their concise types start after 100: subtype 10,
        // day to second, gives 110. A value outside the range would name a concise type that is no
        // interval.
        STL_TRY_THROW( ( aSubType >= SQL_CODE_YEAR ) && ( aSubType <= SQL_CODE_MINUTE_TO_SECOND ),
                       RAMP_ERR_TYPE_NOT_VALID );
        sConciseType = 100 + aSubType;
    }
    else
    {
        sConciseType = aType;
    }

    sRec->mConciseType = sConciseType;
    // The type has just been replaced, so a conversion picked for the old one must not stay in the
    // record.
    zldDescResetConversions( sRec );
    sRec->mOctetLength = aLength;
    sRec->mPrecision = aPrecision;
    sRec->mScale = aScale;
    sRec->mDataPtr = aDataPtr;
    sRec->mOctetLengthPtr = aStringLength;
    sRec->mIndicatorPtr = aIndicator;
    if( aDesc->mDescType == ZLD_DESC_TYPE_IPD )
    {
        sRec->mChanged = STL_TRUE;
    }

    STL_TRY( zldDescCheckConsistency( aDesc, sRec, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    // Only a subtype out of range arrives here. The consistency check has already pushed its own
    // error when it fails, and pushing here as well would report one mistake twice.
    STL_CATCH( RAMP_ERR_TYPE_NOT_VALID )
    {
        STL_IGNORE( zldPushTypeNotValid( aErrorStack ) );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Fields
 */
static void zldWriteText( const stlChar * aText,
                          SQLPOINTER      aValuePtr,
                          SQLINTEGER      aBufferLength,
                          SQLINTEGER    * aStringLength )
{
    const stlChar * sText = ( aText == NULL ) ? "" : aText;

    if( ( aValuePtr != NULL ) && ( aBufferLength > 0 ) )
    {
        stlStrncpy( (stlChar *)aValuePtr, sText, aBufferLength );
    }
    // The full length is reported even when the text was cut. For a name of 6 characters and a
    // buffer of 4 the caller gets 6 and can ask again with a larger buffer. A missing text is
    // written as an empty one with length 0.
    if( aStringLength != NULL )
    {
        *aStringLength = (SQLINTEGER)stlStrlen( sText );
    }
}

// Works only inside a function with a parameter named aValuePtr, and writes nothing when that is
// NULL. The type given must be the one ODBC defines for the field, as the caller's variable has
// just that size: a wider type would write past it and a narrower one would leave part of it
// unset.
#define ZLD_WRITE( aType, aValue )                  \
    do {                                            \
        if( aValuePtr != NULL )                     \
        {                                           \
            *(aType *)aValuePtr = (aType)(aValue);  \
        }                                           \
    } while( 0 )

stlStatus zldDescGetField( zldDesc       * aDesc,
                           SQLSMALLINT     aRecNumber,
                           SQLSMALLINT     aFieldIdentifier,
                           SQLPOINTER      aValuePtr,
                           SQLINTEGER      aBufferLength,
                           SQLINTEGER    * aStringLength,
                           stlErrorStack * aErrorStack )
{
    zldDescRec * sRec = NULL;
    zlsStmt    * sStmt = aDesc->mStmt;

    // The description of a result is built on first demand. The flag is cleared only after the
    // build succeeds, so a failed build is tried again on the next read. This comes before the
    // header switch, so that SQL_DESC_COUNT is also answered after the build.
    if( ( aDesc->mDescType == ZLD_DESC_TYPE_IRD ) && ( sStmt->mDescribeNeeded == STL_TRUE ) )
    {
        STL_TRY( zldDescBuildResult( sStmt, STL_FALSE, aErrorStack ) == STL_SUCCESS );
        sStmt->mDescribeNeeded = STL_FALSE;
    }

    // Header fields return from this switch without looking at aRecNumber, so they can be read
    // from a descriptor that has no records. Only text fields write aStringLength; for the others
    // it is left alone.
    switch( aFieldIdentifier )
    {
        case SQL_DESC_ARRAY_SIZE:
            ZLD_WRITE( SQLULEN, aDesc->mArraySize );
            return STL_SUCCESS;
        case SQL_DESC_ARRAY_STATUS_PTR:
            ZLD_WRITE( SQLPOINTER, aDesc->mArrayStatusPtr );
            return STL_SUCCESS;
        case SQL_DESC_BIND_OFFSET_PTR:
            ZLD_WRITE( SQLPOINTER, aDesc->mBindOffsetPtr );
            return STL_SUCCESS;
        case SQL_DESC_BIND_TYPE:
            ZLD_WRITE( SQLINTEGER, aDesc->mBindType );
            return STL_SUCCESS;
        case SQL_DESC_ROWS_PROCESSED_PTR:
            ZLD_WRITE( SQLPOINTER, aDesc->mRowsProcessedPtr );
            return STL_SUCCESS;
        case SQL_DESC_COUNT:
            ZLD_WRITE( SQLSMALLINT, aDesc->mCount );
            return STL_SUCCESS;
        case SQL_DESC_ALLOC_TYPE:
            ZLD_WRITE( SQLSMALLINT, aDesc->mAllocType );
            return STL_SUCCESS;
        default:
            break;
    }

    if( zldFindField( aFieldIdentifier ) == NULL )
    {
        /* not kept (SQL_DESC_MAXIMUM_SCALE, SQL_DESC_MINIMUM_SCALE, others): nothing is written */
        return STL_SUCCESS;
    }

    // Unlike a set, a read never creates a record. A number past the end fails here with nothing
    // on the error stack.
    STL_TRY( zldDescFindRec( aDesc, aRecNumber, &sRec ) == STL_SUCCESS );

    switch( aFieldIdentifier )
    {
        case SQL_DESC_CONCISE_TYPE:
            ZLD_WRITE( SQLSMALLINT, sRec->mConciseType );
            break;
        case SQL_DESC_DISPLAY_SIZE:
            ZLD_WRITE( SQLLEN, sRec->mDisplaySize );
            break;
        case SQL_DESC_UNSIGNED:
            ZLD_WRITE( SQLSMALLINT, sRec->mUnsigned );
            break;
        case SQL_DESC_FIXED_PREC_SCALE:
            ZLD_WRITE( SQLSMALLINT, sRec->mFixedPrecScale );
            break;
        case SQL_DESC_UPDATABLE:
            ZLD_WRITE( SQLSMALLINT, sRec->mUpdatable );
            break;
        case SQL_DESC_AUTO_UNIQUE_VALUE:
            ZLD_WRITE( SQLINTEGER, sRec->mAutoUniqueValue );
            break;
        case SQL_DESC_CASE_SENSITIVE:
            ZLD_WRITE( SQLINTEGER, sRec->mCaseSensitive );
            break;
        case SQL_DESC_SEARCHABLE:
            ZLD_WRITE( SQLSMALLINT, sRec->mSearchable );
            break;
        case SQL_DESC_TYPE_NAME:
            zldWriteText( sRec->mTypeName, aValuePtr, aBufferLength, aStringLength );
            break;
        case SQL_DESC_TABLE_NAME:
            zldWriteText( sRec->mTableName, aValuePtr, aBufferLength, aStringLength );
            break;
        case SQL_DESC_SCHEMA_NAME:
            zldWriteText( sRec->mSchemaName, aValuePtr, aBufferLength, aStringLength );
            break;
        case SQL_DESC_CATALOG_NAME:
            zldWriteText( sRec->mCatalogName, aValuePtr, aBufferLength, aStringLength );
            break;
        case SQL_DESC_LABEL:
            zldWriteText( sRec->mLabel, aValuePtr, aBufferLength, aStringLength );
            break;
        case SQL_DESC_BASE_COLUMN_NAME:
            zldWriteText( sRec->mBaseColumnName, aValuePtr, aBufferLength, aStringLength );
            break;
        case SQL_DESC_BASE_TABLE_NAME:
            zldWriteText( sRec->mBaseTableName, aValuePtr, aBufferLength, aStringLength );
            break;
        case SQL_DESC_DATETIME_INTERVAL_PRECISION:
            ZLD_WRITE( SQLINTEGER, sRec->mDatetimeIntervalPrecision );
            break;
        case SQL_DESC_LITERAL_PREFIX:
            zldWriteText( sRec->mLiteralPrefix, aValuePtr, aBufferLength, aStringLength );
            break;
        case SQL_DESC_LITERAL_SUFFIX:
            zldWriteText( sRec->mLiteralSuffix, aValuePtr, aBufferLength, aStringLength );
            break;
        case SQL_DESC_LOCAL_TYPE_NAME:
            zldWriteText( sRec->mLocalTypeName, aValuePtr, aBufferLength, aStringLength );
            break;
        case SQL_DESC_NUM_PREC_RADIX:
            ZLD_WRITE( SQLINTEGER, sRec->mNumPrecRadix );
            break;
        case SQL_DESC_PARAMETER_TYPE:
            ZLD_WRITE( SQLSMALLINT, sRec->mParameterType );
            break;
        case SQL_DESC_ROWVER:
            ZLD_WRITE( SQLSMALLINT, sRec->mRowver );
            break;
        case SQL_DESC_TYPE:
            ZLD_WRITE( SQLSMALLINT, sRec->mType );
            break;
        case SQL_DESC_LENGTH:
            ZLD_WRITE( SQLULEN, sRec->mLength );
            break;
        case SQL_DESC_OCTET_LENGTH_PTR:
            ZLD_WRITE( SQLPOINTER, sRec->mOctetLengthPtr );
            break;
        case SQL_DESC_PRECISION:
            ZLD_WRITE( SQLSMALLINT, sRec->mPrecision );
            break;
        case SQL_DESC_SCALE:
            ZLD_WRITE( SQLSMALLINT, sRec->mScale );
            break;
        case SQL_DESC_DATETIME_INTERVAL_CODE:
            ZLD_WRITE( SQLSMALLINT, sRec->mDatetimeIntervalCode );
            break;
        case SQL_DESC_NULLABLE:
            ZLD_WRITE( SQLSMALLINT, sRec->mNullable );
            break;
        case SQL_DESC_INDICATOR_PTR:
            ZLD_WRITE( SQLPOINTER, sRec->mIndicatorPtr );
            break;
        case SQL_DESC_DATA_PTR:
            ZLD_WRITE( SQLPOINTER, sRec->mDataPtr );
            break;
        case SQL_DESC_NAME:
            zldWriteText( sRec->mName, aValuePtr, aBufferLength, aStringLength );
            break;
        case SQL_DESC_UNNAMED:
            ZLD_WRITE( SQLSMALLINT, sRec->mUnnamed );
            break;
        case SQL_DESC_OCTET_LENGTH:
            ZLD_WRITE( SQLLEN, sRec->mOctetLength );
            break;
        case SQL_DESC_CHAR_LENGTH_UNITS:
            ZLD_WRITE( SQLSMALLINT, sRec->mCharLengthUnits );
            break;
        default:
            break;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

static stlStatus zldPushInvalidValue( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT,
                  ZLE_ERRCODE_INVALID_ATTRIBUTE_VALUE,
                  ZLD_DETAIL_INVALID_VALUE,
                  aErrorStack );
    return STL_FAILURE;
}

// Stores one field and then applies the effects listed in its table row. It does not test whether
// the field may be set on this descriptor: callers use zldDescGetSetClass for that first, and an
// unknown identifier breaks the assertion. Header fields return from the first switch; record
// fields go through the second and reach the effects at the end.
stlStatus zldDescSetField( zldDesc       * aDesc,
                           SQLSMALLINT     aRecNumber,
                           SQLSMALLINT     aFieldIdentifier,
                           SQLPOINTER      aValuePtr,
                           SQLINTEGER      aBufferLength,
                           stlErrorStack * aErrorStack )
{
    const zldField * sField = zldFindField( aFieldIdentifier );
    zldDescRec     * sRec = NULL;
    // ODBC passes integer values in the pointer argument itself, so the pointer is turned into a
    // number here. Fields that really hold addresses use aValuePtr instead.
    stlInt64         sValue = (stlInt64)(stlVarInt)aValuePtr;
    stlInt64         sLength;

    STL_ASSERT( sField != NULL );

    switch( aFieldIdentifier )
    {
        case SQL_DESC_ARRAY_SIZE:
            if( aDesc->mDescType == ZLD_DESC_TYPE_ARD )
            {
                // zldPushInvalidValue returns STL_FAILURE, so the right-hand side is false
                // whenever it is evaluated: an invalid value pushes the error and then leaves
                // through the failure path, and a valid one never calls it. Zero rows is refused
                // for an ARD only. The same form is used for the count and the length units below.
                STL_TRY( (SQLULEN)sValue != 0 || zldPushInvalidValue( aErrorStack ) == STL_SUCCESS );
            }
            aDesc->mArraySize = (SQLULEN)sValue;
            return STL_SUCCESS;
        case SQL_DESC_ARRAY_STATUS_PTR:
            aDesc->mArrayStatusPtr = aValuePtr;
            return STL_SUCCESS;
        case SQL_DESC_BIND_OFFSET_PTR:
            aDesc->mBindOffsetPtr = (SQLLEN *)aValuePtr;
            return STL_SUCCESS;
        case SQL_DESC_BIND_TYPE:
            aDesc->mBindType = (SQLINTEGER)sValue;
            return STL_SUCCESS;
        case SQL_DESC_ROWS_PROCESSED_PTR:
            aDesc->mRowsProcessedPtr = (SQLULEN *)aValuePtr;
            return STL_SUCCESS;
        case SQL_DESC_COUNT:
            /* a count below zero names no set of records */
            STL_TRY( (SQLSMALLINT)sValue >= 0 || zldPushInvalidValue( aErrorStack ) == STL_SUCCESS );
            // Setting the count is how an application drops bindings in bulk. A smaller count
            // empties the records above it, 0 empties them all, and a larger one adds records with
            // starting values.
            return zldDescReallocRec( aDesc, (SQLSMALLINT)sValue, aErrorStack );
        default:
            break;
    }

    // Setting a field of a record past the end creates that record and the ones before it. A
    // number of 0 or less goes to zldDescFindRec and fails there.
    if( aRecNumber > aDesc->mCount )
    {
        STL_TRY( zldDescAllocRec( aDesc, aRecNumber, &sRec, aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        STL_TRY( zldDescFindRec( aDesc, aRecNumber, &sRec ) == STL_SUCCESS );
    }

    switch( aFieldIdentifier )
    {
        case SQL_DESC_CONCISE_TYPE:
            sRec->mConciseType = (SQLSMALLINT)sValue;
            break;
        case SQL_DESC_DATETIME_INTERVAL_PRECISION:
            sRec->mDatetimeIntervalPrecision = (SQLINTEGER)sValue;
            break;
        case SQL_DESC_NUM_PREC_RADIX:
            sRec->mNumPrecRadix = (SQLINTEGER)sValue;
            break;
        case SQL_DESC_PARAMETER_TYPE:
            sRec->mParameterType = (SQLSMALLINT)sValue;
            break;
        case SQL_DESC_TYPE:
            sRec->mType = (SQLSMALLINT)sValue;
            break;
        case SQL_DESC_LENGTH:
            sRec->mLength = (SQLULEN)sValue;
            break;
        case SQL_DESC_OCTET_LENGTH_PTR:
            sRec->mOctetLengthPtr = (SQLLEN *)aValuePtr;
            break;
        case SQL_DESC_PRECISION:
            sRec->mPrecision = (SQLSMALLINT)sValue;
            break;
        case SQL_DESC_SCALE:
            sRec->mScale = (SQLSMALLINT)sValue;
            break;
        case SQL_DESC_DATETIME_INTERVAL_CODE:
            sRec->mDatetimeIntervalCode = (SQLSMALLINT)sValue;
            break;
        case SQL_DESC_INDICATOR_PTR:
            sRec->mIndicatorPtr = (SQLLEN *)aValuePtr;
            break;
        case SQL_DESC_DATA_PTR:
            // On an IPD the pointer is not kept; setting it only asks for the consistency check.
            // On the other types it is stored and checked, and it is the step that binds the
            // record, so the fields describing the type have to be in place by then.
            if( aDesc->mDescType != ZLD_DESC_TYPE_IPD )
            {
                sRec->mDataPtr = aValuePtr;
            }
            STL_TRY( zldDescCheckConsistency( aDesc, sRec, aErrorStack ) == STL_SUCCESS );
            break;
        case SQL_DESC_NAME:
            // The old name is released before the new one is copied, so a NULL value simply
            // removes the name.
            zldDescFreeText( &sRec->mName );
            if( aValuePtr != NULL )
            {
                // The text may come with its length or, with SQL_NTS, end in a null byte. The copy
                // gets one byte more than the length and is ended here in both cases, as the
                // readers treat mName as a null-terminated string: "ID" takes 3 bytes.
                sLength = ( aBufferLength == SQL_NTS ) ?
                    (stlInt64)stlStrlen( (stlChar *)aValuePtr ) : aBufferLength;
                STL_TRY( stlAllocHeap( (void **)&sRec->mName, sLength + 1, aErrorStack ) == STL_SUCCESS );
                stlMemmove( sRec->mName, aValuePtr, sLength );
                sRec->mName[sLength] = '\0';
            }
            break;
        case SQL_DESC_UNNAMED:
            sRec->mUnnamed = (SQLSMALLINT)sValue;
            break;
        case SQL_DESC_OCTET_LENGTH:
            sRec->mOctetLength = (SQLLEN)sValue;
            break;
        case SQL_DESC_CHAR_LENGTH_UNITS:
            STL_TRY( ( ( sValue >= SQL_CLU_NONE ) && ( sValue <= SQL_CLU_OCTETS ) ) ||
                     zldPushInvalidValue( aErrorStack ) == STL_SUCCESS );
            // The table gives this field no mark bit, so the marking is done here, and only when
            // the value really differs. Setting the same units again leaves the record and the
            // statement unmarked.
            if( sRec->mCharLengthUnits != (stlInt32)sValue )
            {
                sRec->mCharLengthUnits = (stlInt32)sValue;
                sRec->mChanged = STL_TRUE;
                aDesc->mStmt->mParamsChanged = STL_TRUE;
            }
            break;
        default:
            break;
    }

    if( ( sField->mEffects & ZLD_EFFECT_RESETS ) != 0 )
    {
        zldDescResetConversions( sRec );
    }
    if( ( ( sField->mEffects & ZLD_EFFECT_MARKS ) != 0 ) && ( aDesc->mDescType == ZLD_DESC_TYPE_IPD ) )
    {
        sRec->mChanged = STL_TRUE;
    }
    // Being the last step, this clears the data pointer even when the same value was stored again.
    // Setting SQL_DESC_DATA_PTR itself does not come through here, since its row has no effects.
    if( ( sField->mEffects & ZLD_EFFECT_UNBINDS ) != 0 )
    {
        sRec->mDataPtr = NULL;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Consistency check
 */
static stlBool zldIsVerboseAppType( stlInt16 aConciseType )
{
    switch( aConciseType )
    {
        case SQL_C_CHAR:
        case SQL_C_NUMERIC:
        case SQL_C_LONG:
        case SQL_C_SHORT:
        case SQL_C_FLOAT:
        case SQL_C_DOUBLE:
        case SQL_C_BOOLEAN:
        case SQL_C_LONGVARCHAR:
        case SQL_C_BINARY:
        case SQL_C_LONGVARBINARY:
        case SQL_C_TINYINT:
        case SQL_C_BIT:
        case SQL_C_WCHAR:
        case SQL_C_SSHORT:
        case SQL_C_SLONG:
        case SQL_C_USHORT:
        case SQL_C_ULONG:
        case SQL_C_SBIGINT:
        case SQL_C_STINYINT:
        case SQL_C_UBIGINT:
        case SQL_C_UTINYINT:
            return STL_TRUE;
        default:
            break;
    }

    return STL_FALSE;
}

// Does the same for SQL types in an IPD. SQL_NUMERIC, SQL_FLOAT, SQL_DATETIME and SQL_INTERVAL are
// left out because the caller has to check their precision, scale or interval code as well.
static stlBool zldIsVerboseIpdType( stlInt16 aType )
{
    switch( aType )
    {
        case SQL_CHAR:
        case SQL_INTEGER:
        case SQL_SMALLINT:
        case SQL_REAL:
        case SQL_DOUBLE:
        case SQL_VARCHAR:
        case SQL_BOOLEAN:
        case SQL_ROWID:
            return STL_TRUE;
        default:
            break;
    }

    // ODBC gives this range to the bit, tinyint, bigint, binary and long types: SQL_BIT is -7 and
    // SQL_LONGVARCHAR is -1. The wide character types begin at -8 and fall outside it.
    return ( ( aType >= -7 ) && ( aType <= -1 ) ) ? STL_TRUE : STL_FALSE;
}

// Checks that the verbose type, the concise type and the interval code, which an application can
// set one at a time, describe the same type. Application descriptors are judged by their concise
// type and an IPD by its verbose type; an IRD passes unchecked. A type that is not recognised and
// fields that disagree push different texts. The record is only read.
stlStatus zldDescCheckConsistency( zldDesc * aDesc, zldDescRec * aRec, stlErrorStack * aErrorStack )
{
    stlInt16 sConcise = aRec->mConciseType;

    switch( aDesc->mDescType )
    {
        case ZLD_DESC_TYPE_IRD:
            return STL_SUCCESS;
        case ZLD_DESC_TYPE_ARD:
        case ZLD_DESC_TYPE_APD:
            if( zldIsVerboseAppType( sConcise ) == STL_TRUE )
            {
                return ( aRec->mType == sConcise ) ? STL_SUCCESS : zldPushNotConsistent( aErrorStack );
            }
            if( ( sConcise >= SQL_C_TYPE_DATE ) && ( sConcise <= SQL_C_TIMESTAMP_TZ ) )
            {
                // The code must be the concise type less 90: concise type 93 needs SQL_DATETIME
                // with code 3. The interval test below works in the same way with 100, so 110
                // needs SQL_INTERVAL with code 10.
                return ( ( aRec->mType == SQL_DATETIME ) &&
                         ( aRec->mDatetimeIntervalCode == sConcise - 90 ) ) ?
                    STL_SUCCESS : zldPushNotConsistent( aErrorStack );
            }
            if( ( sConcise >= SQL_C_INTERVAL_YEAR ) && ( sConcise <= SQL_C_INTERVAL_MINUTE_TO_SECOND ) )
            {
                return ( ( aRec->mType == SQL_INTERVAL ) &&
                         ( aRec->mDatetimeIntervalCode == sConcise - 100 ) ) ?
                    STL_SUCCESS : zldPushNotConsistent( aErrorStack );
            }
            // SQL_C_DEFAULT leaves the choice of the C type until the SQL type is known, so there
            // is nothing to compare yet.
            if( sConcise == SQL_C_DEFAULT )
            {
                return STL_SUCCESS;
            }
            return zldPushTypeNotValid( aErrorStack );
        default:
            break;
    }

    /* IPD, by the verbose type */
    if( zldIsVerboseIpdType( aRec->mType ) == STL_TRUE )
    {
        return ( sConcise == aRec->mType ) ? STL_SUCCESS : zldPushNotConsistent( aErrorStack );
    }

    switch( aRec->mType )
    {
        case SQL_NUMERIC:
            // Precision 1 to 38 and scale -84 to 127 are the same limits zldDescSetParameterType
            // applies, so the two places have to be changed together.
            return ( ( sConcise == SQL_NUMERIC ) &&
                     ( aRec->mPrecision >= 1 ) && ( aRec->mPrecision <= 38 ) &&
                     ( aRec->mScale >= -84 ) && ( aRec->mScale <= 127 ) ) ?
                STL_SUCCESS : zldPushNotConsistent( aErrorStack );
        case SQL_FLOAT:
            return ( ( sConcise == SQL_FLOAT ) &&
                     ( aRec->mPrecision >= 1 ) && ( aRec->mPrecision <= 126 ) ) ?
                STL_SUCCESS : zldPushNotConsistent( aErrorStack );
        case SQL_DATETIME:
            // A date has no fractional seconds, so its precision is not looked at; the time and
            // timestamp types below allow 0 to 6 digits.
            if( sConcise == SQL_TYPE_DATE )
            {
                return ( aRec->mDatetimeIntervalCode == SQL_CODE_DATE ) ?
                    STL_SUCCESS : zldPushNotConsistent( aErrorStack );
            }
            if( ( sConcise >= SQL_TYPE_TIME ) && ( sConcise <= SQL_TIMESTAMP_TZ ) )
            {
                // The cast to unsigned covers both ends with one comparison: a precision of -1
                // becomes 65535 and is refused just like 7.
                return ( ( aRec->mDatetimeIntervalCode == sConcise - 90 ) &&
                         ( (stlUInt16)aRec->mPrecision <= 6 ) ) ?
                    STL_SUCCESS : zldPushNotConsistent( aErrorStack );
            }
            return zldPushTypeNotValid( aErrorStack );
        case SQL_INTERVAL:
            if( ( sConcise >= SQL_INTERVAL_YEAR ) && ( sConcise <= SQL_INTERVAL_MINUTE_TO_SECOND ) )
            {
                // The interval precision counts the digits of the leading field and must be 2 to
                // 6. Both functions that fill interval records here set 2, which is the lowest
                // value that passes.
                if( ( aRec->mDatetimeIntervalCode != sConcise - 100 ) ||
                    ( aRec->mDatetimeIntervalPrecision < 2 ) ||
                    ( aRec->mDatetimeIntervalPrecision > 6 ) )
                {
                    return zldPushNotConsistent( aErrorStack );
                }
                // Only the four interval types that end in seconds have fractional digits, so only
                // for them is mPrecision checked. For the others it may hold anything.
                if( ( ( sConcise == SQL_INTERVAL_SECOND ) ||
                      ( sConcise == SQL_INTERVAL_DAY_TO_SECOND ) ||
                      ( sConcise == SQL_INTERVAL_HOUR_TO_SECOND ) ||
                      ( sConcise == SQL_INTERVAL_MINUTE_TO_SECOND ) ) &&
                    ( ( aRec->mPrecision < 0 ) || ( aRec->mPrecision > 6 ) ) )
                {
                    return zldPushNotConsistent( aErrorStack );
                }
                return STL_SUCCESS;
            }
            return zldPushTypeNotValid( aErrorStack );
        default:
            break;
    }

    return zldPushTypeNotValid( aErrorStack );
}

/*
 * Server data types to SQL types
 */
stlStatus zldDescGetSqlType( dtlDataType      aDataType,
                             stlInt64         aScale,
                             stlInt32         aIntervalIndicator,
                             stlInt16       * aType,
                             stlInt16       * aConciseType,
                             stlInt16       * aIntervalCode,
                             stlErrorStack  * aErrorStack )
{
    stlInt16 sType = 0;
    stlInt16 sConcise = 0;
    stlInt16 sCode = 0;

    switch( aDataType )
    {
        case DTL_TYPE_BOOLEAN:          sType = SQL_BOOLEAN;       break;
        case DTL_TYPE_NATIVE_SMALLINT:  sType = SQL_SMALLINT;      break;
        case DTL_TYPE_NATIVE_INTEGER:   sType = SQL_INTEGER;       break;
        case DTL_TYPE_NATIVE_BIGINT:    sType = SQL_BIGINT;        break;
        case DTL_TYPE_NATIVE_REAL:      sType = SQL_REAL;          break;
        case DTL_TYPE_NATIVE_DOUBLE:    sType = SQL_DOUBLE;        break;
        case DTL_TYPE_FLOAT:            sType = SQL_FLOAT;         break;
        case DTL_TYPE_NUMBER:
            // A NUMBER declared without a scale holds values with any number of decimals, so it is
            // described as a floating type; SQL_NUMERIC would need a fixed scale to report.
            sType = ( aScale == DTL_NOT_APPLICABLE ) ? SQL_FLOAT : SQL_NUMERIC;
            break;
        case DTL_TYPE_CHAR:             sType = SQL_CHAR;          break;
        case DTL_TYPE_VARCHAR:          sType = SQL_VARCHAR;       break;
        case DTL_TYPE_LONGVARCHAR:      sType = SQL_LONGVARCHAR;   break;
        case DTL_TYPE_BINARY:           sType = SQL_BINARY;        break;
        case DTL_TYPE_VARBINARY:        sType = SQL_VARBINARY;     break;
        case DTL_TYPE_LONGVARBINARY:    sType = SQL_LONGVARBINARY; break;
        case DTL_TYPE_ROWID:            sType = SQL_ROWID;         break;
        case DTL_TYPE_DATE:
        case DTL_TYPE_TIME:
        case DTL_TYPE_TIMESTAMP:
        case DTL_TYPE_TIME_WITH_TIME_ZONE:
        case DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE:
            sType = SQL_DATETIME;
            // ODBC has constants for the first three codes only; 4 and 5 are the driver's codes
            // for time and timestamp with a time zone, the same ones zldDescSetTargetType stores.
            // The concise types come out as 91 to 95.
            sCode = ( aDataType == DTL_TYPE_DATE ) ? SQL_CODE_DATE :
                    ( aDataType == DTL_TYPE_TIME ) ? SQL_CODE_TIME :
                    ( aDataType == DTL_TYPE_TIMESTAMP ) ? SQL_CODE_TIMESTAMP :
                    ( aDataType == DTL_TYPE_TIME_WITH_TIME_ZONE ) ? 4 : 5;
            sConcise = 90 + sCode;
            break;
        case DTL_TYPE_INTERVAL_YEAR_TO_MONTH:
            STL_TRY_THROW( ( aIntervalIndicator == DTL_INTERVAL_INDICATOR_YEAR ) ||
                           ( aIntervalIndicator == DTL_INTERVAL_INDICATOR_MONTH ) ||
                           ( aIntervalIndicator == DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH ),
                           RAMP_ERR_NOT_CONSISTENT );
            sType = SQL_INTERVAL;
            // The indicator is taken as the ODBC interval code without a translation, so the two
            // sets of numbers must stay equal. An interval day to second, code 10, gives concise
            // type 110.
            sCode = (stlInt16)aIntervalIndicator;
            sConcise = 100 + sCode;
            break;
        case DTL_TYPE_INTERVAL_DAY_TO_SECOND:
            // Two ranges are needed because the codes are not contiguous: day to second as single
            // fields are 3 to 6, the combined ones are 8 to 13, and 7 between them is year to
            // month, which belongs to the other server type.
            STL_TRY_THROW( ( ( aIntervalIndicator >= DTL_INTERVAL_INDICATOR_DAY ) &&
                             ( aIntervalIndicator <= DTL_INTERVAL_INDICATOR_SECOND ) ) ||
                           ( ( aIntervalIndicator >= DTL_INTERVAL_INDICATOR_DAY_TO_HOUR ) &&
                             ( aIntervalIndicator <= DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND ) ),
                           RAMP_ERR_NOT_CONSISTENT );
            sType = SQL_INTERVAL;
            sCode = (stlInt16)aIntervalIndicator;
            sConcise = 100 + sCode;
            break;
        default:
            /* DECIMAL, the large objects and ids from outside the catalogue */
            STL_THROW( RAMP_ERR_TYPE_NOT_VALID );
    }

    // Only the datetime and interval cases set a concise type. Left at 0, it means that the
    // concise type is the same as the verbose one.
    if( sConcise == 0 )
    {
        sConcise = sType;
    }

    *aType = sType;
    *aConciseType = sConcise;
    *aIntervalCode = sCode;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_TYPE_NOT_VALID )
    {
        STL_IGNORE( zldPushTypeNotValid( aErrorStack ) );
    }

    STL_CATCH( RAMP_ERR_NOT_CONSISTENT )
    {
        STL_IGNORE( zldPushNotConsistent( aErrorStack ) );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * C types to application records
 */

/* Of a compiled datetime format the driver reads only the longest text it renders. */
static stlInt64 zldGetFormatLength( dtlDateTimeFormatInfo * aInfo )
{
    return ( aInfo == NULL ) ? 0 : aInfo->mMaxResultLength;
}

// Fills an application record from the C type given at binding, so that its type, concise type and
// interval code agree as zldDescCheckConsistency expects. It returns nothing: a type it does not
// know is stored as it came and not refused here. Members that a case does not name keep their
// earlier values.
void zldDescSetTargetType( zlsStmt     * aStmt,
                           zldDescRec  * aRec,
                           SQLSMALLINT   aCType,
                           SQLLEN        aBufferLength )
{
    dtlFuncVector * sVector = &aStmt->mDbc->mClientFuncVector;

    zldDescResetConversions( aRec );

    switch( aCType )
    {
        // For character and binary data the caller's buffer length is what limits the value, so it
        // becomes the record's length. The other cases ignore aBufferLength.
        case SQL_C_CHAR:
        case SQL_C_WCHAR:
        case SQL_C_BINARY:
        case SQL_C_LONGVARCHAR:
        case SQL_C_LONGVARBINARY:
            aRec->mType = aCType;
            aRec->mConciseType = aCType;
            aRec->mLength = aBufferLength;
            break;
        case SQL_C_NUMERIC:
            aRec->mType = SQL_NUMERIC;
            aRec->mConciseType = SQL_NUMERIC;
            // A C numeric carries no declared size at binding, so it starts with the largest
            // precision and scale 0. An application that wants decimals sets SQL_DESC_SCALE
            // afterwards, which also clears the data pointer, so the pointer must then be set
            // again.
            aRec->mPrecision = DTL_NUMERIC_MAX_PRECISION;
            aRec->mScale = 0;
            break;
        case SQL_C_TYPE_DATE:
            aRec->mType = SQL_DATETIME;
            aRec->mConciseType = aCType;
            aRec->mDatetimeIntervalCode = SQL_CODE_DATE;
            // The length comes from the statement's current date format, asked for through the
            // connection's function table, because the text form of a datetime depends on the
            // format. Without format information the length is 0.
            aRec->mLength = zldGetFormatLength( sVector->mGetDateFormatInfoFunc( aStmt ) );
            break;
        case SQL_C_TYPE_TIME:
            aRec->mType = SQL_DATETIME;
            aRec->mConciseType = aCType;
            aRec->mDatetimeIntervalCode = SQL_CODE_TIME;
            aRec->mPrecision = 0;
            aRec->mLength = zldGetFormatLength( sVector->mGetTimeFormatInfoFunc( aStmt ) );
            break;
        case SQL_C_TYPE_TIMESTAMP:
            aRec->mType = SQL_DATETIME;
            aRec->mConciseType = aCType;
            aRec->mDatetimeIntervalCode = SQL_CODE_TIMESTAMP;
            aRec->mPrecision = 6;
            aRec->mLength = zldGetFormatLength( sVector->mGetTimestampFormatInfoFunc( aStmt ) );
            break;
        case SQL_C_TIME_TZ:
            aRec->mType = SQL_DATETIME;
            aRec->mConciseType = aCType;
            aRec->mDatetimeIntervalCode = 4;
            aRec->mPrecision = 6;
            aRec->mLength = zldGetFormatLength( sVector->mGetTimeWithTimeZoneFormatInfoFunc( aStmt ) );
            break;
        case SQL_C_TIMESTAMP_TZ:
            aRec->mType = SQL_DATETIME;
            aRec->mConciseType = aCType;
            aRec->mDatetimeIntervalCode = 5;
            aRec->mPrecision = 6;
            aRec->mLength = zldGetFormatLength( sVector->mGetTimestampWithTimeZoneFormatInfoFunc( aStmt ) );
            break;
        case SQL_C_INTERVAL_YEAR:
        case SQL_C_INTERVAL_MONTH:
        case SQL_C_INTERVAL_YEAR_TO_MONTH:
            aRec->mType = SQL_INTERVAL;
            aRec->mConciseType = aCType;
            // Undoes the concise numbering: C type 107, year to month, gives code 7.
            aRec->mDatetimeIntervalCode = aCType - 100;
            aRec->mDatetimeIntervalPrecision = 2;
            aRec->mPrecision = 0;
            aRec->mLength = 6;
            break;
        case SQL_C_INTERVAL_DAY:
        case SQL_C_INTERVAL_HOUR:
        case SQL_C_INTERVAL_MINUTE:
        case SQL_C_INTERVAL_DAY_TO_HOUR:
        case SQL_C_INTERVAL_DAY_TO_MINUTE:
        case SQL_C_INTERVAL_HOUR_TO_MINUTE:
            aRec->mType = SQL_INTERVAL;
            aRec->mConciseType = aCType;
            aRec->mDatetimeIntervalCode = aCType - 100;
            aRec->mDatetimeIntervalPrecision = 2;
            aRec->mPrecision = 0;
            aRec->mLength = 12;
            break;
        case SQL_C_INTERVAL_SECOND:
        case SQL_C_INTERVAL_DAY_TO_SECOND:
        case SQL_C_INTERVAL_HOUR_TO_SECOND:
        case SQL_C_INTERVAL_MINUTE_TO_SECOND:
            aRec->mType = SQL_INTERVAL;
            aRec->mConciseType = aCType;
            aRec->mDatetimeIntervalCode = aCType - 100;
            aRec->mDatetimeIntervalPrecision = 2;
            // Intervals that end in seconds get 6 fractional digits, the most the consistency
            // check allows; the interval cases above have no seconds and get 0.
            aRec->mPrecision = 6;
            aRec->mLength = 19;
            break;
        // Mostly the plain integer and floating C types, whose size follows from the type itself.
        // SQL_C_DEFAULT also lands here and is kept as it is.
        default:
            aRec->mType = aCType;
            aRec->mConciseType = aCType;
            break;
    }
}

/*
 * SQL types to IPD records
 */
stlStatus zldDescSetParameterType( zldDescRec    * aIpdRec,
                                   SQLSMALLINT     aSqlType,
                                   SQLULEN         aColumnSize,
                                   SQLSMALLINT     aDecimalDigits,
                                   stlBool         aFixedLength,
                                   stlErrorStack * aErrorStack )
{
    // All checks are made in this first switch, before the record is touched, so a refused call
    // leaves the earlier parameter description whole. Types without a size or a precision to check
    // pass through the default case.
    switch( aSqlType )
    {
        case SQL_CHAR:
        case SQL_BINARY:
            STL_TRY_THROW( ( aColumnSize >= 1 ) && ( aColumnSize <= 2000 ), RAMP_ERR_PRECISION_OR_SCALE );
            break;
        case SQL_VARCHAR:
        case SQL_VARBINARY:
            STL_TRY_THROW( ( aColumnSize >= 1 ) && ( aColumnSize <= 4000 ), RAMP_ERR_PRECISION_OR_SCALE );
            break;
        case SQL_NUMERIC:
            STL_TRY_THROW( ( aColumnSize >= 1 ) && ( aColumnSize <= 38 ) &&
                           ( aDecimalDigits >= -84 ) && ( aDecimalDigits <= 127 ),
                           RAMP_ERR_PRECISION_OR_SCALE );
            break;
        case SQL_FLOAT:
            STL_TRY_THROW( ( aColumnSize >= 1 ) && ( aColumnSize <= 126 ), RAMP_ERR_PRECISION_OR_SCALE );
            break;
        case SQL_TYPE_TIME:
        case SQL_TYPE_TIMESTAMP:
        case SQL_TIME_TZ:
        case SQL_TIMESTAMP_TZ:
        case SQL_INTERVAL_SECOND:
        case SQL_INTERVAL_DAY_TO_SECOND:
        case SQL_INTERVAL_HOUR_TO_SECOND:
        case SQL_INTERVAL_MINUTE_TO_SECOND:
            // The unsigned cast turns negative digits into a large number, so this single test
            // admits just 0 to 6.
            STL_TRY_THROW( (stlUInt16)aDecimalDigits <= 6, RAMP_ERR_PRECISION_OR_SCALE );
            break;
        case SQL_WVARCHAR:
        case SQL_WCHAR:
        case SQL_DECIMAL:
            STL_THROW( RAMP_ERR_NOT_SUPPORTED );
            break;
        default:
            break;
    }

    // The record may have been bound before as another type, so members that the cases below do
    // not all set are cleared first. mParameterType is deliberately absent from the list: it is
    // read below and has to be set before this function is called.
    aIpdRec->mType = 0;
    aIpdRec->mConciseType = 0;
    aIpdRec->mDatetimeIntervalCode = 0;
    aIpdRec->mDatetimeIntervalPrecision = 0;
    aIpdRec->mPrecision = 0;
    aIpdRec->mLength = 0;
    aIpdRec->mOutColumnSize = 0;
    aIpdRec->mFixedLength = aFixedLength;
    zldDescResetConversions( aIpdRec );

    switch( aSqlType )
    {
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_BINARY:
        case SQL_VARBINARY:
            aIpdRec->mType = aSqlType;
            aIpdRec->mConciseType = aSqlType;
            aIpdRec->mLength = aColumnSize;
            // A parameter that is not input only may receive more than it sends, so its length
            // becomes 4000, the largest size accepted above for the variable types, and the
            // declared size is kept apart. An output VARCHAR(20) ends with mOutColumnSize 20 and
            // mLength 4000; as input only it has 0 and 20. A parameter type still at its starting
            // value of 0 counts as not input only.
            if( aIpdRec->mParameterType != SQL_PARAM_INPUT )
            {
                aIpdRec->mOutColumnSize = aColumnSize;
                aIpdRec->mLength = 4000;
            }
            break;
        case SQL_LONGVARCHAR:
        case SQL_LONGVARBINARY:
        case SQL_WLONGVARCHAR:
            aIpdRec->mType = aSqlType;
            aIpdRec->mConciseType = aSqlType;
            // A long value has no length known in advance, and aColumnSize is ignored for these
            // types.
            aIpdRec->mLength = SQL_NO_TOTAL;
            if( aIpdRec->mParameterType != SQL_PARAM_INPUT )
            {
                aIpdRec->mOutColumnSize = DTL_LONGVARYING_MAX_PRECISION;
            }
            break;
        case SQL_NUMERIC:
            aIpdRec->mType = SQL_NUMERIC;
            aIpdRec->mConciseType = SQL_NUMERIC;
            aIpdRec->mPrecision = (stlInt16)aColumnSize;
            aIpdRec->mScale = aDecimalDigits;
            break;
        case SQL_FLOAT:
            aIpdRec->mType = SQL_FLOAT;
            aIpdRec->mConciseType = SQL_FLOAT;
            aIpdRec->mPrecision = (stlInt16)aColumnSize;
            break;
        case SQL_TYPE_DATE:
            aIpdRec->mType = SQL_DATETIME;
            aIpdRec->mConciseType = SQL_TYPE_DATE;
            aIpdRec->mDatetimeIntervalCode = SQL_CODE_DATE;
            break;
        case SQL_TYPE_TIME:
        case SQL_TYPE_TIMESTAMP:
        case SQL_TIME_TZ:
        case SQL_TIMESTAMP_TZ:
            aIpdRec->mType = SQL_DATETIME;
            aIpdRec->mConciseType = aSqlType;
            // Undoes the concise numbering: SQL_TYPE_TIMESTAMP, 93, gives code 3. The digits were
            // limited to 0 to 6 above, which is also what the consistency check demands.
            aIpdRec->mDatetimeIntervalCode = aSqlType - 90;
            aIpdRec->mPrecision = aDecimalDigits;
            break;
        case SQL_INTERVAL_YEAR:
        case SQL_INTERVAL_MONTH:
        case SQL_INTERVAL_DAY:
        case SQL_INTERVAL_HOUR:
        case SQL_INTERVAL_MINUTE:
        case SQL_INTERVAL_YEAR_TO_MONTH:
        case SQL_INTERVAL_DAY_TO_HOUR:
        case SQL_INTERVAL_DAY_TO_MINUTE:
        case SQL_INTERVAL_HOUR_TO_MINUTE:
            aIpdRec->mType = SQL_INTERVAL;
            aIpdRec->mConciseType = aSqlType;
            aIpdRec->mDatetimeIntervalCode = aSqlType - 100;
            // The leading field gets 2 digits, ODBC's default. It cannot stay at the 0 stored
            // above, because zldDescCheckConsistency refuses an interval with fewer than 2.
            aIpdRec->mDatetimeIntervalPrecision = 2;
            break;
        case SQL_INTERVAL_SECOND:
        case SQL_INTERVAL_DAY_TO_SECOND:
        case SQL_INTERVAL_HOUR_TO_SECOND:
        case SQL_INTERVAL_MINUTE_TO_SECOND:
            aIpdRec->mType = SQL_INTERVAL;
            aIpdRec->mConciseType = aSqlType;
            aIpdRec->mDatetimeIntervalCode = aSqlType - 100;
            aIpdRec->mDatetimeIntervalPrecision = 2;
            aIpdRec->mPrecision = aDecimalDigits;
            break;
        // Types named in neither switch, such as SQL_INTEGER, need no size: the column size and
        // decimal digits are ignored and both type fields get the same number.
        default:
            aIpdRec->mType = aSqlType;
            aIpdRec->mConciseType = aSqlType;
            break;
    }

    // The mark is set on every success, even when the new description equals the old one, since
    // nothing here compares them.
    aIpdRec->mChanged = STL_TRUE;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_PRECISION_OR_SCALE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZLE_ERRCODE_INVALID_PRECISION_OR_SCALE_VALUE,
                      ZLD_DETAIL_PRECISION_OR_SCALE,
                      aErrorStack );
    }

    STL_CATCH( RAMP_ERR_NOT_SUPPORTED )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZLE_ERRCODE_OPTIONAL_FEATURE_NOT_IMPLEMENTED,
                      ZLD_DETAIL_PARAMETER_TYPE_NOT_SUPPORTED,
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Passes the statement and its connection on to the builder and returns its status unchanged. It
// does not touch mDescribeNeeded: the caller clears that after a success, as zldDescGetField does.
stlStatus zldDescBuildResult( zlsStmt * aStmt, stlBool aFlag, stlErrorStack * aErrorStack )
{
    (void)aFlag;

    return zlcdDescBuildResult( aStmt->mDbc, aStmt, aErrorStack );
}
