#pragma once

// Points the account screens' shell links at the more page, the tour, the update notice and the
// version (the app root binds them).
void bindAccountShellLinks();
