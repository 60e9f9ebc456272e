/*
 * stlCtype.cpp: the ASCII class table behind stlCtype.h.
 */
#include <stl.h>

#include <array>

// Builds a table of class bits indexed by byte value. Bytes that no loop touches, including 128 to
// 255, stay 0.
static constexpr std::array<stlUInt8, 256> stlMakeCtypeTable()
{
    std::array<stlUInt8, 256> sTable{};

    for( stlInt32 i = '0'; i <= '9'; i++ )
    {
        sTable[i] = STL_CTYPE_DIGIT | STL_CTYPE_XDIGIT;
    }
    for( stlInt32 i = 'A'; i <= 'Z'; i++ )
    {
        sTable[i] = STL_CTYPE_UPPER;
        sTable[i + ( 'a' - 'A' )] = STL_CTYPE_LOWER;
    }
    // The bits are added with |=, so A to F and a to f also keep their case bit.
    for( stlInt32 i = 0; i < 6; i++ )
    {
        sTable['A' + i] |= STL_CTYPE_XDIGIT;
        sTable['a' + i] |= STL_CTYPE_XDIGIT;
    }
    for( stlUInt8 sBlank : { ' ', '\t', '\n', '\v', '\f', '\r' } )
    {
        sTable[sBlank] = STL_CTYPE_BLANK;
    }

    return sTable;
}

const std::array<stlUInt8, 256> gStlCtypeTable = stlMakeCtypeTable();
