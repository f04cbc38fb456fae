// Placeholder so the library exists before its first module lands.
namespace table_placeholder { int unused = 0; }
