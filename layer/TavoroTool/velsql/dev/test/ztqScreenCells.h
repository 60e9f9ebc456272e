/*
 * ztqScreenCells.h: printed text as a terminal lays it out, told by the C
 * library (iconv decodes the client's character set, wcwidth measures), so
 * that table layouts are checked against the library and not the tool.
 */
#ifndef _ZTQ_SCREEN_CELLS_H_
#define _ZTQ_SCREEN_CELLS_H_ 1

#include <gtest/gtest.h>
#include <locale.h>
#include <wchar.h>
#include <string>
#include <vector>
#include <velTestSupport.h>

namespace ztqScreen
{

/* aText from one iconv character set into another; a failure fails the test and leaves aText. */
inline std::string Convert( const std::string & aText, const char * aFrom, const char * aTo )
{
    std::string sOut;

    if( veltest::Iconv( aTo, aFrom ).Convert( aText, &sOut ) == false )
    {
        ADD_FAILURE() << "iconv cannot convert from " << aFrom << " to " << aTo;
        return aText;
    }
    return sOut;
}

/*
 * One line in aCodeset as screen cells: each character (as UTF-8) in its
 * first cell, "" in the second cell of a wide one.
 */
inline std::vector<std::string> Cells( const std::string & aLine, const char * aCodeset )
{
    const std::string        sUtf8 = Convert( aLine, aCodeset, "UTF-8" );
    locale_t                 sLocale = newlocale( LC_CTYPE_MASK, "C.UTF-8", (locale_t)0 );
    locale_t                 sSaved;
    mbstate_t                sState = mbstate_t();
    std::vector<std::string> sCells;
    size_t                   sPos = 0;
    wchar_t                  sWide;
    size_t                   sLength;
    int                      sWidth;

    EXPECT_NE( sLocale, (locale_t)0 );
    if( sLocale == (locale_t)0 )
    {
        return sCells;
    }
    sSaved = uselocale( sLocale );
    while( sPos < sUtf8.size() )
    {
        sLength = mbrtowc( &sWide, sUtf8.data() + sPos, sUtf8.size() - sPos, &sState );
        EXPECT_TRUE( ( sLength > 0 ) && ( sLength <= 4 ) ) << aLine;
        if( ( sLength == 0 ) || ( sLength > 4 ) )
        {
            break;
        }
        sWidth = wcwidth( sWide );
        EXPECT_GE( sWidth, 1 ) << aLine;
        sCells.push_back( sUtf8.substr( sPos, sLength ) );
        for( int i = 1; i < sWidth; i++ )
        {
            sCells.push_back( "" );
        }
        sPos += sLength;
    }
    uselocale( sSaved );
    freelocale( sLocale );
    return sCells;
}

/* The cells [aFrom, aTo) joined, blanks at both ends taken off. */
inline std::string Slice( const std::vector<std::string> & aCells, size_t aFrom, size_t aTo )
{
    std::string sText;
    size_t      sFirst;

    for( size_t i = aFrom; ( i < aTo ) && ( i < aCells.size() ); i++ )
    {
        sText += aCells[i];
    }
    sFirst = sText.find_first_not_of( ' ' );
    if( sFirst == std::string::npos )
    {
        return std::string();
    }
    return sText.substr( sFirst, sText.find_last_not_of( ' ' ) - sFirst + 1 );
}

/* A dash line's columns: the first and one past the last cell of each run of "-". */
inline std::vector<std::pair<size_t, size_t>> DashColumns( const std::vector<std::string> & aCells )
{
    std::vector<std::pair<size_t, size_t>> sColumns;

    for( size_t i = 0; i < aCells.size(); i++ )
    {
        if( ( aCells[i] == "-" ) && ( ( i == 0 ) || ( aCells[i - 1] != "-" ) ) )
        {
            sColumns.push_back( { i, i } );
        }
        if( aCells[i] == "-" )
        {
            sColumns.back().second = i + 1;
        }
    }
    return sColumns;
}

/*
 * The start cells of aDashLine's columns are aStarts, and every line of
 * aLines (texts per column, UTF-8) holds each text in its column with a
 * blank between columns: the header and the values stand over and under
 * their dashes.
 */
inline void ExpectColumnsAt( const std::string                           & aDashLine,
                             const std::vector<std::string>              & aLines,
                             const std::vector<std::vector<std::string>> & aTexts,
                             const std::vector<size_t>                   & aStarts,
                             const char                                  * aCodeset )
{
    const std::vector<std::string>                     sDashCells = Cells( aDashLine, aCodeset );
    const std::vector<std::pair<size_t, size_t>>       sColumns = DashColumns( sDashCells );
    std::vector<size_t>                                sStarts;

    for( const std::pair<size_t, size_t> & sColumn : sColumns )
    {
        sStarts.push_back( sColumn.first );
    }
    EXPECT_EQ( sStarts, aStarts ) << aDashLine;
    ASSERT_EQ( aLines.size(), aTexts.size() );

    for( size_t l = 0; l < aLines.size(); l++ )
    {
        const std::vector<std::string> sCells = Cells( aLines[l], aCodeset );

        ASSERT_EQ( aTexts[l].size(), sColumns.size() ) << aLines[l];
        EXPECT_EQ( sCells.size(), sDashCells.size() ) << aLines[l];
        for( size_t c = 0; c < sColumns.size(); c++ )
        {
            EXPECT_EQ( Slice( sCells, sColumns[c].first, sColumns[c].second ), aTexts[l][c] )
                << aLines[l] << " column " << c;
            if( ( c + 1 < sColumns.size() ) && ( sColumns[c].second < sCells.size() ) )
            {
                EXPECT_EQ( sCells[sColumns[c].second], " " ) << aLines[l] << " after column " << c;
            }
        }
    }
}

/* The cell where " # " puts its "#" in a vertical-mode line; npos when there is none. */
inline size_t VerticalMarkCell( const std::string & aLine, const char * aCodeset )
{
    const std::vector<std::string> sCells = Cells( aLine, aCodeset );

    for( size_t i = 1; i + 1 < sCells.size(); i++ )
    {
        if( ( sCells[i - 1] == " " ) && ( sCells[i] == "#" ) && ( sCells[i + 1] == " " ) )
        {
            return i;
        }
    }
    return std::string::npos;
}

}  // namespace ztqScreen

#endif /* _ZTQ_SCREEN_CELLS_H_ */
