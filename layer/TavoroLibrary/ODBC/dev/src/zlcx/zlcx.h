/*
 * zlcx.h: the exchange of one execution with the server: its messages of
 * at most 1000 parameter rows, their results read back in order, the
 * first rows of the prefetch cache and the autocommit commit.
 */
#ifndef _ZLCX_H_
#define _ZLCX_H_ 1

#include <zlDef.h>

stlStatus zlcxExecDirect( zlcDbc        * aDbc,
                          zlsStmt       * aStmt,
                          stlChar       * aSql,
                          stlInt8       * aHasResultSet,
                          stlInt8       * aWithoutHold,
                          stlInt8       * aUpdatable,
                          stlInt32      * aSensitivity,
                          stlInt64      * aRowCount,
                          stlBool       * aWithInfo,
                          stlErrorStack * aErrorStack );
stlStatus zlcxExecute( zlcDbc        * aDbc,
                       zlsStmt       * aStmt,
                       stlInt8       * aHasResultSet,
                       stlInt64      * aRowCount,
                       stlBool       * aWithInfo,
                       stlErrorStack * aErrorStack );

stlStatus zlcxExecute4Imp( zlcDbc        * aDbc,
                           zlsStmt       * aStmt,
                           stlInt16        aValue16,
                           stlInt64        aValue64,
                           stlErrorStack * aErrorStack );

/*
 * The answers of an execution's commands, kind by kind, for the queue's
 * switch (zlccAnswer) alone: read for the execution that wrote them
 * (aReading), or, with aDrop, read and discarded all but what they did to
 * the transaction and the server's cursor; a dropped answer never fails.
 */
struct zlcxReading;

stlStatus zlcxAnswerBindType( struct zlcxReading * aReading, const zlcOwed * aEntry, stlBool aDrop,
                              stlErrorStack * aErrorStack );
stlStatus zlcxAnswerBindData( struct zlcxReading * aReading, const zlcOwed * aEntry, stlBool aDrop,
                              stlErrorStack * aErrorStack );
stlStatus zlcxAnswerExecution( struct zlcxReading * aReading, const zlcOwed * aEntry, stlBool aIsExecute,
                               stlBool aDrop, stlErrorStack * aErrorStack );
stlStatus zlcxAnswerGetOut( struct zlcxReading * aReading, const zlcOwed * aEntry, stlBool aDrop,
                            stlErrorStack * aErrorStack );
stlStatus zlcxAnswerNumParams( struct zlcxReading * aReading, const zlcOwed * aEntry, stlBool aDrop,
                               stlErrorStack * aErrorStack );
stlStatus zlcxAnswerTargetType( struct zlcxReading * aReading, const zlcOwed * aEntry, stlBool aDrop,
                                stlErrorStack * aErrorStack );
stlStatus zlcxAnswerFetch( struct zlcxReading * aReading, const zlcOwed * aEntry, stlBool aDrop,
                           stlErrorStack * aErrorStack );

#endif /* _ZLCX_H_ */
