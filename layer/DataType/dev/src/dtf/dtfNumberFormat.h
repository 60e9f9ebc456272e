/*
 * dtfNumberFormat.h: what the TO_CHAR renderers share inside the layer:
 * the decimal view of a value and the 256-bit accumulator of the X models.
 */
#ifndef _DTF_NUMBER_FORMAT_H_
#define _DTF_NUMBER_FORMAT_H_ 1

#include <dtdNumeric.h>

/* Four 64-bit words, most significant first. */
#define DTF_UINT256_WORDS  4

/* accumulator = accumulator x factor; false when the product leaves 256 bits */
stlBool _dtfMulUInt64ToUInt256( stlUInt64 aAccumulator[DTF_UINT256_WORDS], stlUInt64 aFactor );
/* accumulator = accumulator + value; false when a carry leaves the top word */
stlBool _dtfAddUInt64ToUInt256( stlUInt64 aAccumulator[DTF_UINT256_WORDS], stlUInt64 aValue );

#endif /* _DTF_NUMBER_FORMAT_H_ */
