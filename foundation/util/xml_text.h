#pragma once
// XML handled as text: the field filter of the writer, entity escaping and
// decoding, and element extraction by plain text search (service responses
// are taken apart this way, never parsed).
//
// Texts are UTF-8. The Windows-1252 rules of the original apply to code
// points: a character outside that code page becomes "?" where the original
// passed the text through it.

#include <string>
#include <string_view>

// The filter of every field value the XML writer writes: accents removed
// (optional), characters outside Windows-1252 as "?", characters XML 1.0
// forbids dropped, & < > " ' escaped, runs of blanks collapsed (optional),
// line breaks replaced (optional), blanks and control characters trimmed.
std::string FilterXmlText(bool remove_blanks, std::string_view text, bool remove_accents = true,
                          bool replace_line_breaks = true, std::string_view replacement = ";");
// Same result appended to `out` (the writer's path, without temporaries for
// plain texts).
void AppendFilteredXmlText(std::string& out, bool remove_blanks, std::string_view text,
                           bool remove_accents, bool replace_line_breaks,
                           std::string_view replacement);
// True when the filter gives `text` back as it is, whatever its other options: empty, or
// printable ASCII with nothing to escape, no blank at either end and, with
// `remove_blanks`, no two blanks in a row.
bool XmlTextIsUnchangedByFilter(std::string_view text, bool remove_blanks);

// Accented letters to plain ones by the Windows-1252 table; the result is
// ASCII: every character that is not a backspace, LF, CR or 32..126 after
// the mapping becomes a blank (characters outside the code page "?").
std::string RemoveAccents(std::string_view text);

// Unless the text is blank: CR LF and CR to LF, then LF to the replacement
// (kept when the replacement is LF itself).
std::string ChangeLineBreaks(std::string_view text, std::string_view replacement);

// decode false: & < > " ' escaped as &amp; &lt; &gt; &quot; &#39;.
// decode true: the named entities of the service responses decoded in one
// left-to-right pass ("&amp;lt;" gives "&lt;"). The input is UTF-8 when
// `is_utf8` (Windows-1252 bytes are accepted as a fall-back), else
// Windows-1252; the result is UTF-8.
std::string ConvertXmlEntities(std::string_view text, bool decode, bool is_utf8 = true);

// Decodes &amp; &lt; &gt; &quot; &#39; and numeric references (&#xHH..; and
// &#NN;, one code point each, as UTF-8) in one left-to-right pass; a
// malformed reference stays as it is. The result is trimmed.
std::string DecodeXmlEntitiesHex(std::string_view text);

// Content of the element `tag` (letter case ignored), with a retry on the
// "NS2:" prefixed form; empty when not found.
std::string ExtractElementText(std::string_view text, std::string_view tag);
// Text after the first `start` up to the first `end` after it; empty when
// either is missing.
std::string TextBetweenMarkers(std::string_view text, std::string_view start, std::string_view end);
// Content of "<tag>" up to "</tag>" (or the text's last character when the
// closing tag is missing); empty when "<tag>" is absent.
std::string TagContent(std::string_view text, std::string_view tag, bool ignore_case = false);

// "encoding" within the first 50 characters with "utf-8" after it (case ignored).
bool XmlDeclaresUTF8(std::string_view text);
// The UTF-8 declaration put in front unless XmlDeclaresUTF8 already holds.
std::string PrependUTF8XmlDeclaration(std::string_view text);
// From the first "<?" to the first "?>" after it; empty when missing.
std::string ExtractXmlDeclaration(std::string_view text);
std::string RemoveXmlDeclaration(std::string_view text);
// The text holds a "<signature" element (case ignored).
bool XmlHasSignature(std::string_view text);

inline constexpr std::string_view kUTF8XmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
