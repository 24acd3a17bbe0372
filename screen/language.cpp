// The two text tables. Each table is one flat run of groups in group order; a
// group is its strings, a null pointer and the separator "@", and a second
// separator ends the table. Groups that no screen uses hold one empty string,
// so that the numbering of the groups after them stays put.
#include "screen/language.h"

#include <cstring>

static const char sep[] = "@";

const char* const TEXT_SEPARATOR = sep;

const char* text_english[TEXT_TABLE_SIZE] = {
    // 0: menu bar titles
    "File", "Game", "Level", "Options", "Annotate", "Book", "Help", nullptr, sep,
    // 1: File menu
    "Open PGN file", "Close PGN file", "", "Choose PGN game", "Edit PGN fields", "Save PGN game",
    "", "Quit", nullptr, sep,
    // 2: Game menu
    "New", "Fischerandom", "Setup", "", "Takeback (1 ply)", "Takeback (2 ply)", "Play", "",
    "Human - Human", "Human - Computer", "Computer - Computer", nullptr, sep,
    // 3: Level menu
    "0:01:00 / game", "0:02:00 / game", "0:05:00 / game", "0:10:00 / game", "0:30:00 / game",
    "1:00:00 / game", "Infinite", "", "Increment", nullptr, sep,
    // 4: Increment submenu
    "0:00 sec/move extra", "0:01 sec/move extra", "0:05 sec/move extra", "0:12 sec/move extra",
    nullptr, sep,
    // 5: Options menu
    "Sound", "Revert board", "Animation", "Show figurines", "Accent", "Smart moves", "Drag pieces",
    "Resign", "Use tablebase", "Language", "Large board", "Set colors ....", "Click for menu", "",
    "Default options", "Load options", "Save options", nullptr, sep,
    // 6: Accent submenu
    "Computer moves", "Departure squares", "Destination squares", nullptr, sep,
    // 7: Language submenu
    "English", "Dutch", nullptr, sep,
    // 8: Annotate menu
    "Game", nullptr, sep,
    // 9: Book menu
    "Use book", "Open book (read only)", "Load book (read only)", "Load book (read/write)",
    "Add position to book", "Add variation to book", "Make book from PGN file",
    "Make book from RBM file", nullptr, sep,
    // 10: Help menu
    "Online help", "Help", "About Zolt", "Credits", nullptr, sep,
    // 11: start window title
    "welcome", nullptr, sep,
    // 12: start window text
    "Welcome to Zolt.", "version " ZOLT_VERSION, nullptr, sep,
    // 13: empty text
    "", nullptr, sep,
    // 14: unused
    "", nullptr, sep,
    // 15-17: help, about and credits window titles
    "help", nullptr, sep,
    "about zolt", nullptr, sep,
    "credits", nullptr, sep,
    // 18: unused
    "", nullptr, sep,
    // 19-22: status labels
    "time     ", nullptr, sep,
    "depth    ", nullptr, sep,
    "eval     ", nullptr, sep,
    "main line", nullptr, sep,
    // 23-25: end of game
    "game over", nullptr, sep,
    "Mate !!", nullptr, sep,
    "Stalemate !!", nullptr, sep,
    // 26-28: warnings, flag fall
    "warning", nullptr, sep,
    "White is out of time !!", nullptr, sep,
    "Black is out of time !!", nullptr, sep,
    // 29: Help menu text
    "A move can be entered by clicking (with the left mouse button)",
    "on the 'from-square', followed by clicking on the 'to-square'.",
    "",
    "'left arrow'   takeback one move",
    "'right arrow'  play the next move from a PGN game",
    "'up arrow'     goto the next game in the PGN file",
    "'down arrow'   goto the previous game in the PGN file",
    "",
    "When an arrow key is pressed in combination with the",
    "control key the corresponding action is performed 6 times.",
    "Alt key + arrow key moves to the beginning or end.",
    "",
    "'spacebar'     force the computer to make a move",
    "'escape'       stop computer vs. computer mode",
    "",
    "Context sensitive help can be obtained by pressing F1.",
    nullptr, sep,
    // 30: about text
    "Zolt, version " ZOLT_VERSION,
    "",
    "A chess program with a graphical board, opening books,",
    "PGN games, ECO classification and endgame tablebases.",
    "",
    "It searches with alpha-beta, iterative deepening,",
    "a transposition table, a null move and a quiescence",
    "search, and plays in English and in Dutch.",
    nullptr, sep,
    // 31: unused
    "", nullptr, sep,
    // 32: credits text
    "The piece images are drawn from the chess figures",
    "of the DejaVu Sans font (Bitstream Vera licence).",
    "",
    "Thanks to everyone who shares chess games,",
    "opening lines, test positions and engines",
    "for others to learn from and to test against.",
    nullptr, sep,
    // 33: unused
    "", nullptr, sep,
    // 34-36: selector and editor titles
    "choose a file", nullptr, sep,
    "choose a game", nullptr, sep,
    "edit PGN fields", nullptr, sep,
    // 37: annotate dialog lines
    "", "input file:", "", "output file:", "", "seconds per move:", "", "", "", nullptr, sep,
    // 38: resignation
    "I resign !!", nullptr, sep,
    // 39: book window title
    "book", nullptr, sep,
    // 40, 41: colour names
    "white", nullptr, sep,
    "black", nullptr, sep,
    // 42, 43: set-up dialog labels
    "castle", nullptr, sep,
    "side to move", nullptr, sep,
    // 44-47: set-up dialog buttons
    " initial ", nullptr, sep,
    " clear ", nullptr, sep,
    " revert ", nullptr, sep,
    " done ", nullptr, sep,
    // 48: F1 help text
    "The menu bar can be activated by moving",
    "the mouse pointer to the top of the screen.",
    "",
    "You can make a move by clicking on the",
    "'from-square' and on the 'to-square'.",
    "",
    "The arrow keys can be used to run through a game.",
    nullptr, sep,
    // 49-52: online help of the selectors, the field editor and the promotion
    "Choose a file by using the arrow keys.", nullptr, sep,
    "Choose a game by using the arrow keys.", nullptr, sep,
    "Enter the PGN fields for this game.", nullptr, sep,
    "Click on a piece on the promotion square.", nullptr, sep,
    // 53: online help of the annotate dialog
    "Choose a PGN file to be annotated.",
    "Choose an output file in which the annotations are saved.",
    "Set the analysis time per move",
    nullptr, sep,
    // 54, 55: errors
    "error", nullptr, sep,
    "File not found!", nullptr, sep,
    // 56-59: set-up checks
    "Number of kings not correct!", nullptr, sep,
    "Number of pieces not correct!", nullptr, sep,
    "There are pawns on the bottom rank!", nullptr, sep,
    "A king can be captured!", nullptr, sep,
    // 60-62: player window and take-back button
    "white      black", nullptr, sep,
    "Human", nullptr, sep,
    " takeback ", nullptr, sep,
    // 63-65: a file that could not be written: the message, the reasons
    // (full disk, no permission, no such folder, a folder of that name, any
    // other, followed by the system's words) and what became of the file
    "The file could not be written:", nullptr, sep,
    "The disk is full.", "There is no permission to write there.", "The folder does not exist.",
    "That name belongs to a folder.", "The system reports:", nullptr, sep,
    "The file is left as it was.", nullptr, sep,
    // 66: a file of games in which no game was found
    "The file holds no game that can be read.", nullptr, sep,
    // end of the table
    sep,
};

const char* text_dutch[TEXT_TABLE_SIZE] = {
    // 0: menu bar titles
    "Bestand", "Partij", "Nivo", "Opties", "Annoteren", "Boek", "Help", nullptr, sep,
    // 1: File menu
    "Open PGN bestand", "Sluit PGN bestand", "", "Kies PGN partij", "Edit PGN velden",
    "Bewaar PGN partij", "", "Einde", nullptr, sep,
    // 2: Game menu
    "Nieuw", "Fischerandom", "Opzetten", "", "Terugnemen (1 ply)", "Terugnemen (2 ply)", "Spelen",
    "", "Mens - Mens", "Mens - Computer", "Computer - Computer", nullptr, sep,
    // 3: Level menu
    "0:01:00 / partij", "0:02:00 / partij", "0:05:00 / partij", "0:10:00 / partij",
    "0:30:00 / partij", "1:00:00 / partij", "Oneindig", "", "Increment", nullptr, sep,
    // 4: Increment submenu
    "0:00 sec/zet extra", "0:01 sec/zet extra", "0:05 sec/zet extra", "0:12 sec/zet extra",
    nullptr, sep,
    // 5: Options menu
    "Geluid", "Draai bord om", "Animatie", "Laat figurines zien", "Accentueer", "Slim zetten",
    "Sleep stukken", "Opgeven", "Gebruik tablebase", "Taal", "Groot bord",
    "Stel kleuren in    ...", "Klik voor menu", "", "Standaard instellingen",
    "Laad instellingen", "Bewaar instellingen", nullptr, sep,
    // 6: Accent submenu
    "Computerzetten", "Vertrekvelden", "Bestemmingsvelden", nullptr, sep,
    // 7: Language submenu
    "Engels", "Nederlands", nullptr, sep,
    // 8: Annotate menu
    "Partij", nullptr, sep,
    // 9: Book menu
    "Gebruik boek", "Open boek (alleen lezen)", "Laad boek (alleen lezen)",
    "Laad boek (lezen/schrijven)", "Voeg stelling toe aan boek", "Voeg variant toe aan boek",
    "Maak boek van PGN bestand", "Maak boek van RBM bestand", nullptr, sep,
    // 10: Help menu
    "Online help", "Help", "Over Zolt", "Credits", nullptr, sep,
    // 11: start window title
    "welkom", nullptr, sep,
    // 12: start window text
    "Welkom bij Zolt.", "versie " ZOLT_VERSION, nullptr, sep,
    // 13: empty text
    "", nullptr, sep,
    // 14: unused
    "", nullptr, sep,
    // 15-17: help, about and credits window titles
    "help", nullptr, sep,
    "over zolt", nullptr, sep,
    "credits", nullptr, sep,
    // 18: unused
    "", nullptr, sep,
    // 19-22: status labels
    "tijd     ", nullptr, sep,
    "diepte   ", nullptr, sep,
    "eval     ", nullptr, sep,
    "hoofdvar.", nullptr, sep,
    // 23-25: end of game
    "einde partij", nullptr, sep,
    "   Mat !!   ", nullptr, sep,
    "   Pat !!   ", nullptr, sep,
    // 26-28: warnings, flag fall
    "waarschuwing", nullptr, sep,
    "Wit heeft geen tijd meer !!", nullptr, sep,
    "Zwart heeft geen tijd meer !!", nullptr, sep,
    // 29: Help menu text
    "Een zet kan worden ingevoerd door te klikken (met de linker muisbutton)",
    "op het 'van-veld', gevolgd door een klik op het 'naar-veld'.",
    "",
    "'linker pijl'         een zet terugnemen",
    "'rechter pijl'        de volgende zet uit een PGN partij spelen",
    "'pijl omhoog'         ga naar de volgende partij uit een PGN bestand",
    "'pijl naar beneden'   ga naar de vorige partij uit een PGN bestand",
    "",
    "Wanneer een pijltoets ingedrukt wordt samen met de",
    "controltoets word de corresponderende aktie zes maal uitgevoerd.",
    "Alt-toets + pijltoets gaat naar het begin of het einde.",
    "",
    "'spatie'     dwing de computer te zetten",
    "'escape'     stop computer tegen computer mode",
    "",
    "Context gevoelige hulp kan worden verkregen door op F1 te drukken.",
    nullptr, sep,
    // 30: about text
    "Zolt, versie " ZOLT_VERSION,
    "",
    "Een schaakprogramma met een grafisch bord, openingsboeken,",
    "PGN partijen, ECO classificatie en eindspel-tablebases.",
    "",
    "Het rekent met alfa-beta, iteratieve verdieping,",
    "een transpositietabel, een nulzet en een rustzoektocht,",
    "en spreekt Engels en Nederlands.",
    nullptr, sep,
    // 31: unused
    "", nullptr, sep,
    // 32: credits text
    "De stukken zijn getekend naar de schaakfiguren",
    "van het lettertype DejaVu Sans (Bitstream Vera licentie).",
    "",
    "Dank aan iedereen die schaakpartijen,",
    "openingsvarianten, testposities en programma's",
    "deelt om van te leren en tegen te testen.",
    nullptr, sep,
    // 33: unused
    "", nullptr, sep,
    // 34-36: selector and editor titles
    "kies een bestand", nullptr, sep,
    "kies een partij", nullptr, sep,
    "edit PGN velden", nullptr, sep,
    // 37: annotate dialog lines
    "", "input file     :                       ", "", "output file    :                       ",
    "", "seconds / move :                       ", "", "", "", nullptr, sep,
    // 38: resignation
    "Ik geef op !!", nullptr, sep,
    // 39: book window title
    "boek", nullptr, sep,
    // 40, 41: colour names
    " wit ", nullptr, sep,
    "zwart", nullptr, sep,
    // 42, 43: set-up dialog labels
    "rochade", nullptr, sep,
    "kleur aan zet", nullptr, sep,
    // 44-47: set-up dialog buttons
    " begin ", nullptr, sep,
    " wissen ", nullptr, sep,
    " omdraaien ", nullptr, sep,
    " klaar ", nullptr, sep,
    // 48: F1 help text
    "De menubalk kan worden geactiveerd door de",
    "muis naar de bovenkant van het scherm te bewegen.",
    "",
    "U kunt een zet invoeren door te klikken",
    "op het 'van-veld' en op het 'naar-veld'.",
    "",
    "De pijltoetsen kunnen gebruikt worden",
    "om een partij na te spelen.",
    nullptr, sep,
    // 49-52: online help of the selectors, the field editor and the promotion
    "Kies een bestand met behulp van de pijltoetsen.", nullptr, sep,
    "Kies een partij met behulp van de pijltoetsen.", nullptr, sep,
    "Voer de PGN velden voor deze partij in.", nullptr, sep,
    "Klik op een stuk op het promotieveld.", nullptr, sep,
    // 53: online help of the annotate dialog
    "Kies een te annoteeren PGN bestand.",
    "Kies een uitvoer-bestand waarin de annotaties bewaard worden.",
    "Zet de analyse-tijd per zet.",
    nullptr, sep,
    // 54, 55: errors
    "fout", nullptr, sep,
    "Bestand niet gevonden!", nullptr, sep,
    // 56-59: set-up checks
    "Aantal koningen klopt niet!", nullptr, sep,
    "Aantal stukken klopt niet!", nullptr, sep,
    "Er staan pionnen op de onderste rij!", nullptr, sep,
    "Een koning kan worden geslagen!", nullptr, sep,
    // 60-62: player window and take-back button
    "wit        zwart", nullptr, sep,
    "Mens", nullptr, sep,
    " terugzetten ", nullptr, sep,
    // 63-65: een bestand dat niet geschreven kon worden
    "Het bestand kon niet worden geschreven:", nullptr, sep,
    "De schijf is vol.", "Er is geen toestemming om daar te schrijven.", "De map bestaat niet.",
    "Die naam is van een map.", "Het systeem meldt:", nullptr, sep,
    "Het bestand is gebleven zoals het was.", nullptr, sep,
    // 66: een bestand van partijen waarin geen partij werd gevonden
    "Het bestand bevat geen partij die gelezen kan worden.", nullptr, sep,
    // end of the table
    sep,
};

const char** text[LANGUAGES] = {text_english, text_dutch};

const char** text_index[LANGUAGES][TEXT_GROUPS];

static bool is_separator(const char* s) { return s != nullptr && std::strcmp(s, sep) == 0; }

// Records where each group starts. The walk never leaves the table or the
// index, even if a table were to lose its closing separator.
void init_language() {
    for (int lang = 0; lang < LANGUAGES; lang++) {
        const char** table = text[lang];
        for (int k = 0; k < TEXT_GROUPS; k++)
            text_index[lang][k] = nullptr;
        int p = 0;
        for (int k = 0; k < TEXT_GROUPS && p < TEXT_TABLE_SIZE; k++) {
            text_index[lang][k] = table + p;
            while (p < TEXT_TABLE_SIZE && !is_separator(table[p]))
                p++;
            p++;
            if (p >= TEXT_TABLE_SIZE || is_separator(table[p]))
                break;
        }
    }
}
