// libxml2's memory as the security layer sets it up: blocks of every size come back with
// room for what was asked, whatever freed them before, and documents may be read on one
// thread and freed on another, also after the first thread has ended.

#include <gtest/gtest.h>
#include <libxml/xmlmemory.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "foundation/ssl/libxml2_setup.h"
#include "foundation/ssl/xml_plain_reader.h"

namespace {

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

std::string Documento(int i) {
  return kDecl + "<a xmlns=\"urn:x\" Id=\"ID" + std::to_string(i) + "\"><b>" +
         std::string(static_cast<std::size_t>(i % 40), 'x') + "</b><c>" + std::to_string(i) +
         "</c></a>";
}

// Every size up to past the largest kept one, asked for again after blocks of all sizes
// were freed (by libxml2's free and by the C library's): each block has room for its size.
TEST(Libxml2Memoria, EveryBlockHasRoomForWhatWasAsked) {
  libxml2::Garantir();
  for (int volta = 0; volta < 3; ++volta) {
    std::vector<void*> blocos;
    for (std::size_t n = 0; n <= 300; ++n) {
      void* p = xmlMalloc(n);
      ASSERT_NE(p, nullptr);
      ASSERT_GE(malloc_usable_size(p), n);
      std::memset(p, 0x5A, n);
      blocos.push_back(p);
    }
    for (std::size_t i = 0; i < blocos.size(); ++i) {
      if (i % 3 == 0)
        std::free(blocos[i]);
      else
        xmlFree(blocos[i]);
    }
  }
  // The C library's blocks are libxml2's to free, and libxml2's copies the C library's.
  char* texto = static_cast<char*>(std::malloc(50));
  std::strcpy(texto, "da biblioteca C");
  xmlFree(texto);
  xmlChar* copia = xmlStrdup(BAD_CAST "de libxml2");
  EXPECT_STREQ(reinterpret_cast<char*>(copia), "de libxml2");
  std::free(copia);
}

// Documents read by threads that end before the documents are freed, and the blocks those
// frees kept serving the next documents read here.
TEST(Libxml2Memoria, DocumentsOutliveTheThreadThatReadThem) {
  std::vector<libxml2::DocPtr> docs(200);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&docs, t] {
      for (int i = t; i < 200; i += 4)
        docs[static_cast<std::size_t>(i)] =
            i % 2 ? libxml2::LerXmlSimples(Documento(i)) : libxml2::LerXml(Documento(i));
    });
  for (std::thread& t : threads) t.join();
  for (std::size_t i = 0; i < docs.size(); ++i) {
    ASSERT_NE(docs[i], nullptr) << i;
    EXPECT_EQ(libxml2::Atributo(xmlDocGetRootElement(docs[i].get()), "Id"),
              "ID" + std::to_string(i));
  }
  docs.clear();
  for (int i = 0; i < 200; ++i) {
    libxml2::DocPtr doc = libxml2::LerXmlSimples(Documento(i));
    ASSERT_NE(doc, nullptr);
    xmlNode* c = libxml2::ProcurarElemento(xmlDocGetRootElement(doc.get()), "c");
    EXPECT_EQ(libxml2::Conteudo(c), std::to_string(i));
  }
}

}  // namespace
