/*
 * zlcc.h: the connection's side of the session protocol: its protocol
 * objects and the exchanges of connect, disconnect and connection
 * attributes.
 */
#ifndef _ZLCC_H_
#define _ZLCC_H_ 1

#include <zlDef.h>

/* Set-up and release of the connection's protocol objects. */
stlStatus zlccInitialize( zlcDbc * aDbc, stlErrorStack * aErrorStack );
void      zlccFinalize( zlcDbc * aDbc );

/* SetConnAttr exchange: attribute code 1 isolation level, 2 time zone. */
#define ZLCC_SERVER_ATTR_ISOLATION_LEVEL  1
#define ZLCC_SERVER_ATTR_TIMEZONE         2

stlStatus zlccSetAttr( zlcDbc * aDbc, stlInt32 aAttribute, stlInt32 aValue, stlErrorStack * aErrorStack );

/*
 * The answers the connection's message owes (zlcOwedQueue, zlccOwed.cpp).
 * Every exchange of a session ends its message with zlccSendMessage,
 * never with cmlSendPacket itself.  A FreeStmt or a CloseCursor whose
 * answer no call waits for is deferred: written into the message at once,
 * it travels at the head of the next one and its answer is read there.
 * At most ZLCC_DEFERRED_MAX of them wait; the next one sends them first.
 *
 * An owed answer is read (for the execution or the call that wrote its
 * command), dropped (read and discarded, after a failure, so that the
 * link stays in step) or forgotten (never read: the link it was owed on
 * is gone).  The ledger says which answer comes next; the execution
 * (zlcx) reads its own commands' answers, and the ledger those of the
 * deferred commands.
 */
#define ZLCC_DEFERRED_MAX  64
/* entries of the owed queue kept between executions */
#define ZLCC_OWED_KEPT     4096

/*
 * The ledger's invariant, which every change of it keeps (asserted there):
 * read entries, then those owed by the message in flight, then those
 * written and not yet sent, in that order; answers are owed only while
 * nothing more is written; the deferred commands not yet sent are at most
 * ZLCC_DEFERRED_MAX.
 */
stlBool   zlccIsOwedSound( const zlcOwedQueue * aQueue );

/* Room for aCount more entries, so that zlccOwe cannot fail while a message is written. */
stlStatus zlccReserveOwed( zlcDbc * aDbc, stlInt64 aCount, stlErrorStack * aErrorStack );
/* Frees a queue grown past ZLCC_OWED_KEPT entries once every answer written was read. */
void      zlccShrinkOwed( zlcDbc * aDbc );
/* One more answer owed by what was just written; room was reserved. */
void      zlccOwe( zlcDbc * aDbc, zlcOwedKind aKind, stlInt64 aRow );
/* The next answer owed by a message that left; null when every one has been read (or nothing left). */
zlcOwed * zlccNextOwed( zlcDbc * aDbc );
/* The next owed answer is taken, before its reading: a failed read leaves it owed no more. */
void      zlccTakeOwed( zlcDbc * aDbc );
/* Every command written has left in a message: the server may have run it. */
stlBool   zlccAllSent( zlcDbc * aDbc );
/* The next answer owed is an autocommit's commit. */
stlBool   zlccCommitOwedNext( zlcDbc * aDbc );
/* A new session: what was written or owed for the old one is forgotten, never read. */
void      zlccForgetOwed( zlcDbc * aDbc );
/*
 * A send's two steps in the ledger: before it, the answers read are gone
 * and what waits to be sent moves to the front; once the message left,
 * everything written is owed.  A send that fails takes only the first.
 */
void      zlccOwedSending( zlcDbc * aDbc );
void      zlccOwedSent( zlcDbc * aDbc );

/* Whether an owed answer is a deferred command's. */
stlBool   zlccIsDeferred( const zlcOwed * aEntry );
/*
 * Reads a deferred command's answer (taken already).  A refused
 * CloseCursor is reported on the carrying call when aCarrierReports, else
 * it waits with its statement; a failure is the carrier's only when the
 * link went.
 */
stlStatus zlccAnswerDeferred( zlcDbc * aDbc, const zlcOwed * aEntry, stlBool aCarrierReports,
                              stlErrorStack * aErrorStack );

/*
 * Rows whose answers are a BindData's and a plain Execute's each, from the
 * next owed answer on, at most aMost of them; the row of the aPair-th of
 * them; and passing them once read in one go.
 */
stlInt64  zlccPlainRowRun( zlcDbc * aDbc, stlInt64 aMost );
stlInt64  zlccPlainRowOf( zlcDbc * aDbc, stlInt64 aPair );
void      zlccTakePlainRows( zlcDbc * aDbc, stlInt64 aPairs );

stlStatus zlccDeferFreeStmt( zlcDbc * aDbc, stlInt64 aStmtId, stlInt16 aOption, stlErrorStack * aErrorStack );
stlStatus zlccDeferCloseCursor( zlcDbc * aDbc, stlInt64 aStmtId, stlErrorStack * aErrorStack );
/*
 * Sends the message and reads the answers of the deferred commands at its
 * head.  Whether the message left does not depend on how that reading
 * went: zlccAllSent tells it.
 */
stlStatus zlccSendMessage( zlcDbc * aDbc, stlErrorStack * aErrorStack );
/* Deferred commands that wait go out in a message of their own, for a command that must stand alone. */
stlStatus zlccSendDeferredAlone( zlcDbc * aDbc, stlErrorStack * aErrorStack );
stlStatus zlccDisconnect( zlcDbc * aDbc, stlErrorStack * aErrorStack );

/* The connect road's exchanges: the locator's GET_SERVICE and the session's opening. */
/* the slots of the protocol client's GET_SERVICE reader */
#define ZLCC_LOCATOR_NAME_SIZE  CML_LP_NAME_SLOT_SIZE
#define ZLCC_LOCATOR_HOST_SIZE  CML_LP_NAME_SLOT_SIZE
#define ZLCC_LOCATOR_HOME_SIZE  CML_LP_HOME_SLOT_SIZE
/* the lookup's own allocator: 1 MiB first, then 8 KiB chunks */

stlStatus zlccGetInfoFromLocator( stlRegionMem   * aRegionMem,
                                  stlChar        * aLocatorHost,
                                  stlInt32         aLocatorPort,
                                  stlChar        * aLocatorService,
                                  stlInt64       * aEntryCount,
                                  stlChar       ** aNames,
                                  stlChar       ** aHosts,
                                  stlUInt16     ** aPorts,
                                  stlChar       ** aHomes,
                                  stlErrorStack  * aErrorStack );
stlStatus zlccConnect( zlcDbc        * aDbc,
                       stlChar       * aHost,
                       stlInt32        aPort,
                       stlChar       * aCsMode,
                       stlChar       * aUserName,
                       stlChar       * aEncryptedPassword,
                       stlChar       * aRole,
                       stlChar       * aNewPassword,
                       stlChar       * aCurrentPassword,
                       stlBool         aWithStartup,
                       stlChar       * aDbHome,
                       stlInt32        aProcessId,
                       stlChar       * aProgramName,
                       stlBool       * aWithInfo,
                       stlErrorStack * aErrorStack );

/* Closes the connection's socket when it has one; a failure to close is dropped. */
void      zlccCloseContext( zlcDbc * aDbc );

stlStatus zlccPreHandshake( zlcDbc * aDbc, stlInt32 aServerMode, stlErrorStack * aErrorStack );
stlStatus zlccHandshake( zlcDbc * aDbc, stlChar * aRole, stlInt32 * aPacketSize, stlErrorStack * aErrorStack );

#endif /* _ZLCC_H_ */
