/*
 * ztqQueryHistory.h: the command history: the ring of past statements,
 * \history, \\ and \n, \set history.
 */
#ifndef _ZTQ_QUERY_HISTORY_H_
#define _ZTQ_QUERY_HISTORY_H_ 1

#include <ztqDef.h>
#include <ztqCommand.h>
#include <ztqDisplay.h>

/* \set history takes 0 (off) up to this many entries. */
#define ZTQ_MAX_HISTORY_SIZE        100000

/* Cells of the \history listing: the entry number and (the start of) its text. */
#define ZTQ_HISTORY_ID_BUFFER_SIZE  63
#define ZTQ_HISTORY_SQL_BUFFER_SIZE 8192

/*
 * One entry of the ring, on the heap.  An entry numbered k lies in slot
 * k modulo the ring's size; numbers only grow and are never changed.
 */
typedef struct ztqHistoryItem
{
    stlInt64   mNum;        /* 0 for an empty entry */
    stlInt64   mCapacity;   /* bytes of mText; 0 until the slot is first used */
    stlChar  * mText;       /* NUL-terminated; NULL while the capacity is 0 */
} ztqHistoryItem;

extern ztqHistoryItem  * gZtqHistoryQueue;   /* gZtqHistorySize entries; NULL for size 0 */
extern stlInt64          gZtqHistoryTop;     /* the number the next entry gets */
extern ztqTargetColumn   gZtqHistoryTargetColumn[2];

stlStatus ztqInitHistory( stlErrorStack * aErrorStack );
stlStatus ztqAllocHistoryQueue( ztqHistoryItem ** aQueue, stlInt32 aCount, stlErrorStack * aErrorStack );
void      ztqFreeHistoryQueue( ztqHistoryItem * aQueue, stlInt32 aCount );
void      ztqDestHistory();
stlStatus ztqSetHistoryCommand( ztqHistoryItem * aItem,
                                const stlChar  * aCommand,
                                stlInt64         aNum,
                                stlErrorStack  * aErrorStack );
stlStatus ztqAddHistory( stlChar * aCommand, stlErrorStack * aErrorStack );
void      ztqGetCommandFromHistoryByNum( stlInt64 aNum, stlChar ** aCommand );
stlStatus ztqExecHistory( stlInt64 aNum, stlRegionMem * aAllocator, stlErrorStack * aErrorStack );
stlStatus ztqPrintHistory( stlRegionMem * aAllocator, stlErrorStack * aErrorStack );
void      ztqClearHistoryBuffer();
stlStatus ztqSetHistoryBufferSize( stlInt64 aSize, stlErrorStack * aErrorStack );

ZTQ_DECLARE_CMD_FUNC( ztqCmdExecHistory );
ZTQ_DECLARE_CMD_FUNC( ztqCmdSetHistory );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintHistory );

#endif /* _ZTQ_QUERY_HISTORY_H_ */
