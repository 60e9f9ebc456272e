/*
 * zlcs.h: the statement's side of the session protocol: its region for
 * result values, FreeStmt, and statement attributes on the server.
 */
#ifndef _ZLCS_H_
#define _ZLCS_H_ 1

#include <zlDef.h>

stlStatus zlcsAlloc( zlcDbc * aDbc, zlsStmt * aStmt, stlErrorStack * aErrorStack );
stlStatus zlcsFree( zlcDbc        * aDbc,
                    zlsStmt       * aStmt,
                    SQLUSMALLINT    aOption,
                    stlBool         aSkipServer,
                    stlErrorStack * aErrorStack );
stlStatus zlcsSetAttr( zlcDbc        * aDbc,
                       zlsStmt       * aStmt,
                       stlInt32        aAttribute,
                       stlInt32        aValue,
                       stlErrorStack * aErrorStack );
stlStatus zlcsGetAttr( zlcDbc        * aDbc,
                       zlsStmt       * aStmt,
                       stlInt32        aAttribute,
                       void          * aValue,
                       stlInt32        aBufferLength,
                       stlInt32      * aStringLength,
                       stlErrorStack * aErrorStack );
/*
 * Takes the statement id a result names: a statement that has an id keeps
 * it, and an answer about another one is a protocol error.
 */
stlStatus zlcsTakeStatementId( zlcDbc        * aDbc,
                               zlsStmt       * aStmt,
                               stlInt64        aAnsweredId,
                               stlErrorStack * aErrorStack );

#endif /* _ZLCS_H_ */
