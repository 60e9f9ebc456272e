/*
 * zlp.h: preparing a statement: the statement-state part, and the cursor
 * properties a Prepare or ExecDirect result reports.
 */
#ifndef _ZLP_H_
#define _ZLP_H_ 1

#include <zlDef.h>

stlStatus zlpPrepare( zlsStmt       * aStmt,
                      stlChar       * aSql,
                      stlBool       * aWithInfo,
                      stlErrorStack * aErrorStack );

/*
 * The cursor properties a Prepare or ExecDirect result reports, applied to
 * the statement's attributes; aChanged tells whether an attribute the
 * application had set came out different.
 */
void zlpApplyCursorProperties( zlsStmt  * aStmt,
                               stlInt8    aWithoutHold,
                               stlInt8    aUpdatable,
                               stlInt32   aSensitivity,
                               stlBool  * aChanged );

/* Flag bytes of a result outside 0 and 1, or a sensitivity outside 1 and 2. */
stlBool zlpIsFlagValid( stlInt8 aFlag );
stlBool zlpIsSensitivityValid( stlInt32 aSensitivity );
stlStatus zlpBadFlagError( zlcDbc * aDbc, stlErrorStack * aErrorStack );

#endif /* _ZLP_H_ */
