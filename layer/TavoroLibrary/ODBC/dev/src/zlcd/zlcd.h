/*
 * zlcd.h: reading a statement's result description from the server.
 */
#ifndef _ZLCD_H_
#define _ZLCD_H_ 1

#include <zlDef.h>

/* Declares how a statement's IRD records get filled from the server's column descriptions.
   zlcdDescBuildResult drives the round trip and stores each column's names and lengths through one
   of two routines of the type zlcdTakeOverFunc. It picks the routine by comparing the client's
   character set with the database's, so the code that fills a record need not know whether names
   are converted. The type name lookup is separate because it depends on the column's types, not on
   character sets. */
stlStatus zlcdDescBuildResult( zlcDbc * aDbc, zlsStmt * aStmt, stlErrorStack * aErrorStack );

/* The names and lengths of one column, taken as they are or converted between character sets. */
typedef stlStatus (*zlcdTakeOverFunc)( zldDescRec        * aRec,
                                       stlChar          ** aNames,
                                       stlInt16            aConciseType,
                                       stlInt64            aDisplaySize,
                                       stlInt64            aCharLength,
                                       stlInt64            aOctetLength,
                                       dtlCharacterSetID   aSourceCharset,
                                       dtlCharacterSetID   aDestCharset,
                                       zlsStmt           * aStmt,
                                       stlErrorStack     * aErrorStack );

/* Takes both character set arguments just to fit zlcdTakeOverFunc and ignores them. */
stlStatus zlcdNonConvertIRD( zldDescRec        * aRec,
                             stlChar          ** aNames,
                             stlInt16            aConciseType,
                             stlInt64            aDisplaySize,
                             stlInt64            aCharLength,
                             stlInt64            aOctetLength,
                             dtlCharacterSetID   aSourceCharset,
                             dtlCharacterSetID   aDestCharset,
                             zlsStmt           * aStmt,
                             stlErrorStack     * aErrorStack );
/* A name that cannot be converted makes the call fail, with the names before it already stored. */
stlStatus zlcdCovnertIRD( zldDescRec        * aRec,
                          stlChar          ** aNames,
                          stlInt16            aConciseType,
                          stlInt64            aDisplaySize,
                          stlInt64            aCharLength,
                          stlInt64            aOctetLength,
                          dtlCharacterSetID   aSourceCharset,
                          dtlCharacterSetID   aDestCharset,
                          zlsStmt           * aStmt,
                          stlErrorStack     * aErrorStack );

/* *aText must be NULL or a heap string, because the old text is freed once its replacement exists. */
stlStatus zlcdDescGetConsiceTypeName( dtlDataType      aDataType,
                                      stlInt16         aConciseType,
                                      stlChar       ** aText,
                                      stlErrorStack  * aErrorStack );

#endif /* _ZLCD_H_ */
