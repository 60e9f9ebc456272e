/*
 * stlCtype.h: ASCII character classes from one table.  Unlike <ctype.h>
 * they ignore the locale and take any byte or code unit, so a byte >= 0x80
 * of a multibyte character, or a UTF-16/UTF-32 unit above 0x7F, is never a
 * letter, digit or blank.
 */
#ifndef _STL_CTYPE_H_
#define _STL_CTYPE_H_ 1

#include <stlDef.h>

#include <array>

#define STL_CTYPE_DIGIT   0x01  /* 0-9 */
#define STL_CTYPE_UPPER   0x02  /* A-Z */
#define STL_CTYPE_LOWER   0x04  /* a-z */
#define STL_CTYPE_BLANK   0x08  /* space, \t \n \v \f \r */
#define STL_CTYPE_XDIGIT  0x10  /* 0-9 A-F a-f */
#define STL_CTYPE_LETTER  ( STL_CTYPE_UPPER | STL_CTYPE_LOWER )

extern const std::array<stlUInt8, 256> gStlCtypeTable;

inline stlBool stlIsCtype( stlInt32 aChar, stlUInt8 aClass )
{
    /* Only ASCII has classes: a negative plain char (a high byte) and a wide
     * unit above 0x7F fall out here instead of aliasing a low byte. */
    return ( (stlUInt32)aChar < 0x80 ) && ( ( gStlCtypeTable[aChar] & aClass ) != 0 );
}

inline stlBool stlIsAsciiDigit( stlInt32 aChar )  { return stlIsCtype( aChar, STL_CTYPE_DIGIT ); }
inline stlBool stlIsAsciiLetter( stlInt32 aChar ) { return stlIsCtype( aChar, STL_CTYPE_LETTER ); }
inline stlBool stlIsAsciiUpper( stlInt32 aChar )  { return stlIsCtype( aChar, STL_CTYPE_UPPER ); }
inline stlBool stlIsAsciiLower( stlInt32 aChar )  { return stlIsCtype( aChar, STL_CTYPE_LOWER ); }
inline stlBool stlIsAsciiBlank( stlInt32 aChar )  { return stlIsCtype( aChar, STL_CTYPE_BLANK ); }
inline stlBool stlIsAsciiXDigit( stlInt32 aChar ) { return stlIsCtype( aChar, STL_CTYPE_XDIGIT ); }
inline stlBool stlIsAsciiAlnum( stlInt32 aChar )
{
    return stlIsCtype( aChar, STL_CTYPE_LETTER | STL_CTYPE_DIGIT );
}

#endif /* _STL_CTYPE_H_ */
