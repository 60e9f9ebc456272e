/*
 * cmlDescribeCol.cpp: the DescribeCol command and its result, the full
 * description of one result column.
 */
#include <cmpProtocol.h>

// Asks for the description of one result column and unpacks the answer into the caller's separate
// outputs. The request is a header, a statement id and a column index. The answer is nine texts,
// then the type and its numeric attributes, then nine one-byte flags. The texts and flags are read
// in loops over pointer tables whose order is the wire order. The type code and the attribute
// codes pass through checks before the caller gets them.
stlStatus cmlWriteDescribeColCommand( cmlHandle     * aHandle,
                                      stlInt8         aControl,
                                      stlInt64        aStatementId,
                                      stlInt32        aColumnIdx,
                                      stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    STL_TRY( cmpWriteCommandHeader( aHandle,
                                    &sCursor,
                                    CML_COMMAND_DESCRIBECOL,
                                    aControl,
                                    aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteStatementId( aHandle, &sCursor, aStatementId, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteVarInt( aHandle, &sCursor, aColumnIdx, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Most outputs are filled as they are read, so after STL_FAILURE some may already hold new values
// and none should be relied on. aDataType, aIntervalCode and aStringLengthUnit are the exception:
// they are set only after everything has been read and checked. Each text buffer must have room
// for CML_DESCRIBE_TEXT_BUFFER_SIZE bytes, since that size is used for all nine.
stlStatus cmlReadDescribeColResult( cmlHandle     * aHandle,
                                    stlBool       * aIsSkipped,
                                    stlChar       * aCatalogName,
                                    stlChar       * aSchemaName,
                                    stlChar       * aTableName,
                                    stlChar       * aBaseTableName,
                                    stlChar       * aColumnName,
                                    stlChar       * aColumnLabel,
                                    stlChar       * aBaseColumnName,
                                    stlChar       * aLiteralPrefix,
                                    stlChar       * aLiteralSuffix,
                                    stlInt32      * aDataType,
                                    stlInt16      * aIntervalCode,
                                    stlInt16      * aNumPrecRadix,
                                    stlInt16      * aDateTimeIntervalPrecision,
                                    stlInt64      * aDisplaySize,
                                    stlInt32      * aStringLengthUnit,
                                    stlInt64      * aCharacterLength,
                                    stlInt64      * aOctetLength,
                                    stlInt32      * aPrecision,
                                    stlInt32      * aScale,
                                    stlBool       * aNullable,
                                    stlBool       * aUnnamed,
                                    stlBool       * aCaseSensitive,
                                    stlBool       * aUnsigned,
                                    stlBool       * aFixedPrecScale,
                                    stlBool       * aUpdatable,
                                    stlBool       * aAutoUnique,
                                    stlBool       * aRowVersion,
                                    stlBool       * aSearchable,
                                    stlErrorStack * aErrorStack )
{
    // Entry i receives the i-th text of the result, so reordering the names here sends texts to
    // the wrong buffers. The table must have exactly CML_DESCRIBE_TEXT_COUNT entries: with a
    // larger count the extra pointers would be null.
    stlChar * sTexts[CML_DESCRIBE_TEXT_COUNT] =
    {
        aCatalogName, aSchemaName, aTableName, aBaseTableName, aColumnName,
        aColumnLabel, aBaseColumnName, aLiteralPrefix, aLiteralSuffix
    };
    // The same scheme for the flags: the fifth flag byte, for example, lands in aFixedPrecScale
    // through sFlags[4].
    stlBool * sFlags[CML_DESCRIBE_FLAG_COUNT] =
    {
        aNullable, aUnnamed, aCaseSensitive, aUnsigned, aFixedPrecScale,
        aUpdatable, aAutoUnique, aRowVersion, aSearchable
    };
    cmpCursor sCursor;
    stlBool   sIsDone         = STL_FALSE;
    // The type and length unit are single bytes on the wire but 32-bit outputs, so they need
    // locals of the narrow type to be read into.
    stlInt8   sDataType       = 0;
    stlInt16  sIntervalCode   = 0;
    stlInt8   sLengthUnit     = 0;
    stlInt8   sFlag           = 0;
    stlInt32  i;

    STL_TRY( cmpBeginResult( aHandle, &sCursor, aIsSkipped, &sIsDone, aErrorStack ) == STL_SUCCESS );
    // A result that is already done has no column fields to read. The jump returns STL_SUCCESS
    // with the description outputs unchanged, so callers must look at aIsSkipped before using
    // them.
    STL_TRY_THROW( sIsDone == STL_FALSE, RAMP_SUCCESS );

    /* texts of more than 128 bytes are cut to the buffers */
    for( i = 0; i < CML_DESCRIBE_TEXT_COUNT; i++ )
    {
        // The same limit is given for each text, and a longer text is shortened rather than
        // treated as an error, so the cursor still has to end up at the next text.
        STL_TRY( cmpReadBytesBounded( aHandle,
                                      &sCursor,
                                      sTexts[i],
                                      CML_DESCRIBE_TEXT_BUFFER_SIZE,
                                      STL_TRUE,
                                      NULL,
                                      NULL,
                                      aErrorStack ) == STL_SUCCESS );
    }

    STL_TRY( cmpReadByte( aHandle, &sCursor, &sDataType, aErrorStack ) == STL_SUCCESS );
    // Checked as soon as it is read, so a type code that is refused stops the parsing before any
    // numeric attribute is stored.
    STL_TRY( cmpCheckDataType( aHandle, sDataType, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadVarInt16( aHandle, &sCursor, &sIntervalCode, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadVarInt16( aHandle, &sCursor, aNumPrecRadix, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadVarInt16( aHandle, &sCursor, aDateTimeIntervalPrecision, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadVarInt64( aHandle, &sCursor, aDisplaySize, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadByte( aHandle, &sCursor, &sLengthUnit, aErrorStack ) == STL_SUCCESS );
    // This check needs both the interval code and the length unit, which is why it waits until the
    // unit has been read although the interval code came four fields earlier.
    STL_TRY( cmpCheckTypeAttributes( aHandle, sLengthUnit, sIntervalCode, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadVarInt64( aHandle, &sCursor, aCharacterLength, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadVarInt64( aHandle, &sCursor, aOctetLength, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadVarInt32( aHandle, &sCursor, aPrecision, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadVarInt32( aHandle, &sCursor, aScale, aErrorStack ) == STL_SUCCESS );

    for( i = 0; i < CML_DESCRIBE_FLAG_COUNT; i++ )
    {
        // Each flag is one byte, read into sFlag first because the outputs are stlBool and not the
        // stlInt8 that cmpReadByte fills.
        STL_TRY( cmpReadByte( aHandle, &sCursor, &sFlag, aErrorStack ) == STL_SUCCESS );
        *sFlags[i] = (stlBool)sFlag;
    }

    STL_IGNORE( cmpEndReading( aHandle, &sCursor, aErrorStack ) );

    *aDataType         = sDataType;
    *aIntervalCode     = sIntervalCode;
    *aStringLengthUnit = sLengthUnit;

    // Normal completion also passes through here; the early jump differs only in having skipped
    // the reads, cmpEndReading and the final assignments.
    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
