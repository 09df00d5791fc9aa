app_add_test(tst_pageonbase LIBS app_login)
