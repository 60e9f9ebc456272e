/*
 * zlv.h: the connection's text conversions (SQL text, result text,
 * diagnostic messages), the wide-character helpers and the conversion
 * placeholders that descriptor records hold until a lookup has run.
 */
#ifndef _ZLV_H_
#define _ZLV_H_ 1

#include <zlDef.h>

/* Detail texts the text functions and the placeholders push. */
#define ZLV_DETAIL_NEGATIVE_LENGTH \
    "The value of one of the length arguments was less than 0 but not equal to SQL_NTS."
/* Zero is refused here too, where ZLV_DETAIL_NEGATIVE_LENGTH speaks only of values below 0.
   SQL_NTS is itself negative (-3), so a length must be compared with it before its sign or range
   is judged. */
#define ZLV_DETAIL_BAD_TEXT_LENGTH \
    "The argument TextLength was less than or equal to 0 but not equal to SQL_NTS."
/* For a text passed with an explicit count, where a null character lies inside the text instead of
   ending it. With SQL_NTS the first null character is the end, so the case cannot arise there. */
#define ZLV_DETAIL_NUL_IN_TEXT \
    "The argument StatementText held a null character within its TextLength."
/* For the direction from server value to C; the next text is for the direction from C to server.
   They are not interchangeable, because each names the binding call and the arguments the
   application has to change. */
#define ZLV_DETAIL_COLUMN_NOT_CONVERTIBLE \
    "The data value of a column in the result set could not be converted to the data type specified by TargetType in SQLBindCol."
#define ZLV_DETAIL_PARAM_NOT_CONVERTIBLE \
    "The data value identified by the ValueType argument in SQLBindParameter for the bound parameter could not be converted to the data type identified by the ParameterType argument in SQLBindParameter."

/* The prefix of every diagnostic message of the driver. */
#define ZLV_MESSAGE_VENDOR   "[BRISKWARE]"
/* The three parts are plain string literals, so writing them side by side joins them into one
   prefix at compile time. ODBC messages name their origin from the outside in: vendor, then
   component, then data source. */
#define ZLV_MESSAGE_ODBC     "[ODBC]"
#define ZLV_MESSAGE_PRODUCT  "[VELLUMBASE]"

/*
 * The three slots of zlcConvertFuncVector, pass-through and converting.
 */
stlStatus zlvNonConvertSQL( zlsStmt        * aStmt,
                            stlChar        * aSql,
                            stlInt32         aSqlLength,
                            stlChar       ** aOutSql,
                            stlErrorStack  * aErrorStack );
/* The parameter list equals that of zlvNonConvertSQL, so both fit one slot of the vector and the
   caller need not know which it holds; a change to one signature needs the same change to the
   other. No length comes back with *aOutSql. */
stlStatus zlvConvertSQL( zlsStmt        * aStmt,
                         stlChar        * aSql,
                         stlInt32         aSqlLength,
                         stlChar       ** aOutSql,
                         stlErrorStack  * aErrorStack );

/* aOffset is a pointer because the read position has to outlive one call: a value longer than
   aBuffer is fetched in several pieces. */
stlStatus zlvNonConvertResultSet( zlsStmt       * aStmt,
                                  stlInt64      * aOffset,
                                  dtlDataValue  * aValue,
                                  stlChar       * aBuffer,
                                  stlInt64        aBufferLength,
                                  stlInt64      * aReturnedLength,
                                  stlErrorStack * aErrorStack );
/* Bytes read and bytes written must be counted apart here, since text changes its size with its
   character set: "é" is one byte in Latin-1 and two in UTF-8. */
stlStatus zlvConvertResultSet( zlsStmt       * aStmt,
                               stlInt64      * aOffset,
                               dtlDataValue  * aValue,
                               stlChar       * aBuffer,
                               stlInt64        aBufferLength,
                               stlInt64      * aReturnedLength,
                               stlErrorStack * aErrorStack );

/* One error entry goes to one diagnostic record per call, so a stack that holds several entries
   needs several calls. */
stlStatus zlvNonConvertError( zlsStmt       * aStmt,
                              stlErrorData  * aErrorData,
                              const stlChar * aFurtherText,
                              zldDiag       * aDiag,
                              zldDiagRec    * aDiagRec,
                              stlErrorStack * aErrorStack );
stlStatus zlvConvertError( zlsStmt       * aStmt,
                           stlErrorData  * aErrorData,
                           const stlChar * aFurtherText,
                           zldDiag       * aDiag,
                           zldDiagRec    * aDiagRec,
                           stlErrorStack * aErrorStack );

/*
 * Wide characters (UTF-16 code units in the machine's byte order)
 */
stlInt64  zlvStrlenW( const SQLWCHAR * aText );
/* Characters and code units are not the same count: a character above U+FFFF takes a surrogate
   pair, so four bytes of UTF-8 become two units, while three bytes for the euro sign become one. */
stlStatus zlvCharToWchar( dtlCharacterSetID   aCharacterSet,
                          const stlChar     * aText,
                          stlInt64            aLength,
                          SQLWCHAR          * aBuffer,
                          stlInt64            aBufferSize,
                          stlInt64          * aOffset,
                          stlInt64          * aConvertedLength,
                          stlErrorStack     * aErrorStack );
/*
 * A narrow answer of the driver (a name, an attribute, an information
 * text) into the application's wide buffer of aBufferUnits code units,
 * terminator included, cut to whole characters.  *aUnits receives the
 * whole answer's length in code units; an answer that does not fit pushes
 * 01004 with aTruncatedDetail and sets *aTruncated.
 */
stlStatus zlvWidenAnswer( dtlCharacterSetID   aCharacterSet,
                          const stlChar     * aText,
                          SQLWCHAR          * aBuffer,
                          stlInt64            aBufferUnits,
                          const stlChar     * aTruncatedDetail,
                          stlInt64          * aUnits,
                          stlBool           * aTruncated,
                          stlErrorStack     * aErrorStack );
/* A buffer with as many bytes as aText has units can be too small: in UTF-8 one unit may need
   three bytes (U+20AC is E2 82 AC) and a surrogate pair four. */
stlStatus zlvWcharToChar( const SQLWCHAR    * aText,
                          stlInt64            aLength,
                          dtlCharacterSetID   aCharacterSet,
                          stlChar           * aBuffer,
                          stlInt64            aBufferSize,
                          stlInt64          * aConvertedLength,
                          stlErrorStack     * aErrorStack );
/* The buffer belongs to aRegionMem and lives as long as the region's memory does; it is not
   released singly. A caller that releases the region back to a mark set earlier loses the buffer
   with it. */
stlStatus zlvAllocWcharBuffer( const stlChar  * aText,
                               stlInt64         aLength,
                               SQLWCHAR      ** aBuffer,
                               stlInt64       * aSize,
                               stlRegionMem   * aRegionMem,
                               stlErrorStack  * aErrorStack );
/* The character set is a parameter here, unlike in zlvAllocWcharBuffer, because the bytes one code
   unit can need depend on the target set. */
stlStatus zlvAllocCharBuffer( const SQLWCHAR    * aText,
                              stlInt64            aLength,
                              dtlCharacterSetID   aCharacterSet,
                              stlChar          ** aBuffer,
                              stlInt64          * aSize,
                              stlRegionMem      * aRegionMem,
                              stlErrorStack     * aErrorStack );

/*
 * Placeholders of the cached conversions.
 */
stlStatus zlvInvalidSqlToC( zlsStmt           * aStmt,
                            zlcValueBlockNode * aValueBlock,
                            dtlDataValue      * aDataValue,
                            stlInt64          * aOffset,
                            void              * aTargetValuePtr,
                            SQLLEN            * aIndicator,
                            zldDescRec        * aArdRec,
                            zldDescRec        * aIpdRec,
                            SQLRETURN         * aReturn,
                            stlErrorStack     * aErrorStack );
/* The parameter direction: the application's side is described by an APD record where
   zlvInvalidSqlToC has an ARD record, and the server's side by an IPD record in both. Each
   placeholder has to keep the signature of the conversions it stands in for. */
stlStatus zlvInvalidCtoSql( zlsStmt       * aStmt,
                            void          * aParameterValuePtr,
                            SQLLEN        * aIndicator,
                            zldDescRec    * aApdRec,
                            zldDescRec    * aIpdRec,
                            dtlDataValue  * aDataValue,
                            stlBool       * aSuccessWithInfo,
                            stlErrorStack * aErrorStack );

#endif /* _ZLV_H_ */
