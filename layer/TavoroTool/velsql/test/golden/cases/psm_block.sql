BEGIN
  NULL;
END;

-- a comment does not keep the "/" from ending the block
/
BEGIN
  x := 'a ; quote that opens; after the semicolon
/
  still inside';
END;
/
DECLARE
  v INTEGER;
BEGIN
  NULL;
END;
NULL
/
;
/
select nonsense from after_the_blocks;
