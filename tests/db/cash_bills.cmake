# Cash register entries, balances and day lists; the bill book; attachments.
app_add_test(tst_cash LIBS app_db)
app_add_test(tst_bills LIBS app_db)
app_add_test(tst_images LIBS app_db)
# The one amount rule across the cash and stock readers.
app_add_test(tst_amountrule LIBS app_db)
# Amount texts from the service on every road of every book.
app_add_test(tst_amounttexts LIBS app_db)
