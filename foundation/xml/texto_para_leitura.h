#pragma once
// The text of an XML document as the plain-text readers (TLeitor, the answer
// extraction) may search it. A text search cannot tell markup that carries no
// data from the elements around it: a comment or an internal DTD holding
// "<nrInsc>...</nrInsc>" would be read as the real field (and a signature
// still verifies, since canonical XML drops comments). So, before searching:
// comments and processing instructions (the declaration too) are removed,
// CDATA sections become escaped text (their content is read as text, never
// as elements), and a document type declaration is refused.

#include <string>
#include <string_view>

// True when the text holds "<!" or "<?" markup that TextoParaLeitura changes;
// a text it returned never does.
bool TemMarcacaoEspecial(std::string_view xml);

// The text with that markup resolved. Raises EVrexDFeException for a document
// type declaration (or any other "<!" declaration) and for an unterminated
// comment, processing instruction or CDATA section.
std::string TextoParaLeitura(std::string_view xml);
